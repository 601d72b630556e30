#include "text/number_syntax.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "text/utf8_decode.h"

namespace brenvix {
namespace {

// First code point of every run of ten Unicode decimal digits (general category Nd), 0 to 9.
constexpr std::array<char32_t, 66> kDigitZeros = {
    0x30,    0x660,   0x6F0,   0x7C0,   0x966,   0x9E6,   0xA66,   0xAE6,   0xB66,   0xBE6,   0xC66,
    0xCE6,   0xD66,   0xDE6,   0xE50,   0xED0,   0xF20,   0x1040,  0x1090,  0x17E0,  0x1810,  0x1946,
    0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,  0xA8D0,  0xA900,  0xA9D0,
    0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0,
    0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0, 0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x16A60,
    0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8, 0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E950, 0x1FBF0,
};

// Digit value of a Unicode decimal digit, or -1.
int unicode_digit_value(char32_t c) {
  auto it = std::upper_bound(kDigitZeros.begin(), kDigitZeros.end(), c);
  if (it == kDigitZeros.begin()) return -1;
  const char32_t zero = *(it - 1);
  return c - zero < 10 ? static_cast<int>(c - zero) : -1;
}

// The code point at `pos`, moving `pos` past it; nullopt for bytes that are not valid UTF-8.
std::optional<char32_t> next_code_point(std::string_view s, std::size_t& pos) {
  const Utf8Step step = decode_utf8_step(s, pos);
  pos += step.length;
  if (step.fault != Utf8Fault::none) return std::nullopt;
  return step.code_point;
}

bool is_ascii_blank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The text with every Unicode digit turned into its ASCII digit and every white-space character
// into a blank; nullopt when another non-ASCII character occurs (no number can contain it).
std::optional<std::string> to_ascii_number_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto code_point = next_code_point(text, pos);
    if (!code_point) return std::nullopt;
    const char32_t c = *code_point;
    if (c < 0x80) {
      out.push_back(is_unicode_whitespace(c) ? ' ' : static_cast<char>(c));
    } else if (is_unicode_whitespace(c)) {
      out.push_back(' ');
    } else if (int d = unicode_digit_value(c); d >= 0) {
      out.push_back(static_cast<char>('0' + d));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::string_view trim_ascii(std::string_view s) {
  while (!s.empty() && is_ascii_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_ascii_blank(s.back())) s.remove_suffix(1);
  return s;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == y;
         });
}

// Copies a run of digits (with single underscores between digits when allowed) from s[pos]
// into out; returns the number of digits copied, or -1 for a misplaced underscore.
int take_digits(std::string_view s, std::size_t& pos, std::string& out, bool underscores) {
  int count = 0;
  while (pos < s.size()) {
    if (is_digit(s[pos])) {
      out.push_back(s[pos++]);
      ++count;
    } else if (underscores && s[pos] == '_') {
      if (count == 0 || pos + 1 >= s.size() || !is_digit(s[pos + 1])) return -1;
      ++pos;
    } else {
      break;
    }
  }
  return count;
}

// Reads an ASCII decimal number (the whole of `s`) into a double. Overflow gives infinity of the
// sign, underflow zero.
std::optional<double> read_decimal(std::string_view s, bool underscores) {
  if (s.empty()) return std::nullopt;
  bool negative = false;
  std::size_t pos = 0;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    ++pos;
  }
  const std::string_view word = s.substr(pos);
  if (equals_ignoring_case(word, "inf") || equals_ignoring_case(word, "infinity")) {
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  if (equals_ignoring_case(word, "nan")) {
    return negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
  }
  std::string digits;  // mantissa digits as written, point and exponent rebuilt below
  digits.reserve(s.size());
  const int int_digits = take_digits(s, pos, digits, underscores);
  if (int_digits < 0) return std::nullopt;
  int frac_digits = 0;
  std::string frac;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    if (pos < s.size() && s[pos] == '_') return std::nullopt;
    frac_digits = take_digits(s, pos, frac, underscores);
    if (frac_digits < 0) return std::nullopt;
  }
  if (int_digits + frac_digits == 0) return std::nullopt;
  std::string exponent;
  if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
    ++pos;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) exponent.push_back(s[pos++]);
    std::string exp_digits;
    if (take_digits(s, pos, exp_digits, underscores) <= 0) return std::nullopt;
    exponent += exp_digits;
  }
  if (pos != s.size()) return std::nullopt;

  std::string clean = digits;
  if (!frac.empty()) clean += "." + frac;
  if (!exponent.empty()) clean += "e" + exponent;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Decide between overflow and underflow from the decimal exponent of the first non-zero digit.
    const std::string all = digits + frac;
    const auto first = all.find_first_not_of('0');
    long long exp10 = 0;
    if (!exponent.empty()) {
      long long e = 0;
      const char* b = exponent.data() + (exponent[0] == '+' || exponent[0] == '-' ? 1 : 0);
      auto [p, err] = std::from_chars(b, exponent.data() + exponent.size(), e);
      if (err == std::errc::result_out_of_range) e = std::numeric_limits<long long>::max() / 4;
      exp10 = exponent[0] == '-' ? -e : e;
    }
    const long long position = static_cast<long long>(digits.size()) - static_cast<long long>(first) - 1;
    value =
        (first != std::string::npos && exp10 + position > 0) ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc() || end != clean.data() + clean.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::optional<long long> read_integer(std::string_view s, bool underscores) {
  if (s.empty()) return std::nullopt;
  bool negative = false;
  std::size_t pos = 0;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    ++pos;
  }
  std::string digits;
  if (take_digits(s, pos, digits, underscores) <= 0 || pos != s.size()) return std::nullopt;
  if (negative) digits.insert(digits.begin(), '-');
  long long value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

bool is_unicode_whitespace(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F);
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view strip_whitespace(std::string_view text) {
  // Leading: walk code points forward.
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    const auto c = next_code_point(text, next);
    if (!c || !is_unicode_whitespace(*c)) break;
    begin = next;
  }
  // Trailing: step back over one code point at a time.
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t probe = start;
    const auto c = next_code_point(text, probe);
    if (probe != end || !c || !is_unicode_whitespace(*c)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::optional<double> parse_number_field(std::string_view text) {
  const auto ascii = to_ascii_number_text(text);
  if (!ascii) return std::nullopt;
  return read_decimal(trim_ascii(*ascii), /*underscores=*/true);
}

std::optional<long long> parse_whole_number(std::string_view text) {
  const auto ascii = to_ascii_number_text(text);
  if (!ascii) return std::nullopt;
  return read_integer(trim_ascii(*ascii), /*underscores=*/true);
}

std::optional<double> read_double_text(std::string_view text) {
  const auto value = read_decimal(trim_ascii(text), /*underscores=*/false);
  if (!value || std::isnan(*value)) return std::nullopt;
  return value;
}

std::optional<long long> read_integer_text(std::string_view text) {
  const std::string_view trimmed = trim_ascii(text);
  if (auto whole = read_integer(trimmed, /*underscores=*/false)) return whole;
  const auto value = read_double_text(trimmed);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  const double cut = std::trunc(*value);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (cut >= 9223372036854775808.0 || cut < -9223372036854775808.0) return std::nullopt;
  return static_cast<long long>(cut);
}

}  // namespace brenvix
