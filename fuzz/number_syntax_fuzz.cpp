// Every entry point of the number grammar on arbitrary bytes, each result checked against what
// the others and the C library say of the same text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "text/number_format.h"
#include "text/number_syntax.h"
#include "text/utf8_decode.h"

namespace {

using namespace brenvix;

bool same_double(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

bool same_result(const std::optional<double>& a, const std::optional<double>& b) {
  return a.has_value() == b.has_value() && (!a || same_double(*a, *b));
}

bool is_ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool is_c_blank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The C library's reading of an ASCII number text that the grammar accepted, underscores and the
// blanks around it removed.
double strtod_reading(std::string_view text) {
  while (!text.empty() && is_c_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_c_blank(text.back())) text.remove_suffix(1);
  std::string plain;
  for (const char c : text) {
    if (c != '_') plain.push_back(c);
  }
  char* end = nullptr;
  const double value = std::strtod(plain.c_str(), &end);
  FUZZ_CHECK(end == plain.c_str() + plain.size());
  return value;
}

void check_field(std::string_view text) {
  const std::optional<double> value = parse_number_field(text);
  // Blanks around a number change nothing, whether it reads or not.
  const std::string padded = " " + std::string(text) + "\t";
  FUZZ_CHECK(same_result(parse_number_field(padded), value));
  if (!value) return;
  // Correctly rounded, overflow to infinity, underflow to zero: the C library agrees.
  if (is_ascii(text)) FUZZ_CHECK(same_double(*value, strtod_reading(text)));
  // The shortest form reads back as the same value.
  FUZZ_CHECK(same_result(parse_number_field(format_shortest(*value)), value));
  // Underscores only separate digits.
  if (text.find('_') != std::string_view::npos) {
    std::string plain;
    for (const char c : text) {
      if (c != '_') plain.push_back(c);
    }
    FUZZ_CHECK(same_result(parse_number_field(plain), value));
  }
}

void check_whole(std::string_view text) {
  const WholeNumberResult whole = parse_whole_number_checked(text);
  const std::optional<long long> plain = parse_whole_number(text);
  FUZZ_CHECK(plain.has_value() == (whole.fault == NumberFault::none));
  const std::optional<double> field = parse_number_field(text);
  switch (whole.fault) {
    case NumberFault::none:
      FUZZ_CHECK(*plain == whole.value);
      // A whole number is also a number field, of the same value (rounded alike beyond 2^53).
      FUZZ_CHECK(field && *field == static_cast<double>(whole.value));
      break;
    case NumberFault::out_of_range:
      FUZZ_CHECK(field && std::fabs(*field) >= 9223372036854775808.0);
      break;
    case NumberFault::not_a_number:
      break;
  }
}

void check_settings(std::string_view text) {
  const std::optional<double> value = read_double_text(text);
  if (value) {
    FUZZ_CHECK(!std::isnan(*value));
    // The settings grammar is part of the received-data grammar.
    FUZZ_CHECK(same_result(parse_number_field(text), value));
  }
  const std::optional<long long> integer = read_integer_text(text);
  if (integer) {
    FUZZ_CHECK(value && std::trunc(*value) == static_cast<double>(*integer));
  } else if (value && std::isfinite(*value)) {
    const double cut = std::trunc(*value);
    FUZZ_CHECK(cut >= 9223372036854775808.0 || cut < -9223372036854775808.0);
  }
}

// The first (or last) code point of valid UTF-8 text.
char32_t first_code_point(std::string_view text) {
  return decode_utf8_step(text, 0).code_point;
}

char32_t last_code_point(std::string_view text) {
  std::size_t start = text.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return decode_utf8_step(text, start).code_point;
}

void check_strip(std::string_view text) {
  const std::string_view stripped = strip_whitespace(text);
  FUZZ_CHECK(stripped.data() >= text.data());
  FUZZ_CHECK(stripped.data() + stripped.size() <= text.data() + text.size());
  FUZZ_CHECK(strip_whitespace(stripped) == stripped);
  if (stripped.empty() || find_utf8_error(text)) return;
  FUZZ_CHECK(!is_unicode_whitespace(first_code_point(stripped)));
  FUZZ_CHECK(!is_unicode_whitespace(last_code_point(stripped)));
  // Everything cut off is white space.
  const std::string_view before = text.substr(0, static_cast<std::size_t>(stripped.data() - text.data()));
  for (std::size_t pos = 0; pos < before.size();) {
    const Utf8Step step = decode_utf8_step(before, pos);
    FUZZ_CHECK(step.fault == Utf8Fault::none && is_unicode_whitespace(step.code_point));
    pos += step.length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_field(text);
  check_whole(text);
  check_settings(text);
  check_strip(text);
  return 0;
}
