#include "text/number_syntax.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "text/utf8_decode.h"

namespace brenvix {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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

// The ASCII white space a number may have around it. The separators 0x1C-0x1F are not among
// them: "\x1c" "9600" is no baud rate, although a line strip removes them.
bool is_number_blank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trim_number_blanks(std::string_view s) {
  while (!s.empty() && is_number_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_number_blank(s.back())) s.remove_suffix(1);
  return s;
}

bool is_ascii(std::string_view s) {
  unsigned char any = 0;
  for (const char c : s) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

// The text with every non-ASCII Unicode digit turned into its ASCII digit and every non-ASCII
// white-space character into a blank; ASCII characters stay as they are. nullopt when another
// non-ASCII character occurs (no number can contain it). Only text with non-ASCII bytes gets here.
std::optional<std::string> to_ascii_number_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char32_t run_zero = 0;  // zero of the last run of digits met; digits of one script come together
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto code_point = next_code_point(text, pos);
    if (!code_point) return std::nullopt;
    const char32_t c = *code_point;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c - run_zero < 10) {
      out.push_back(static_cast<char>('0' + (c - run_zero)));
    } else if (is_unicode_whitespace(c)) {
      out.push_back(' ');
    } else if (int d = unicode_digit_value(c); d >= 0) {
      run_zero = c - static_cast<char32_t>(d);
      out.push_back(static_cast<char>('0' + d));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == y;
         });
}

// Steps `pos` over a run of digits in which, when `underscores` allows, a single underscore may
// stand between two digits, and hands each digit's value to `on_digit`. Returns the number of
// digits, or nullopt for a misplaced underscore. Inlined into each caller, so that what `on_digit`
// gathers stays in registers.
template <class OnDigit>
[[gnu::always_inline]] inline std::optional<std::size_t> scan_digits(std::string_view s, std::size_t& pos,
                                                                     bool underscores, OnDigit on_digit) {
  const std::size_t start = pos;
  std::size_t count = 0;
  while (pos < s.size()) {
    const char c = s[pos];
    if (is_digit(c)) {
      on_digit(static_cast<unsigned>(c - '0'));
      ++count;
      ++pos;
    } else if (underscores && c == '_') {
      if (pos == start || pos + 1 >= s.size() || !is_digit(s[pos + 1])) return std::nullopt;
      ++pos;
    } else {
      break;
    }
  }
  return count;
}

struct SignedText {
  bool negative = false;
  std::string_view body;  // the text after its one optional sign
};

SignedText split_sign(std::string_view s) {
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) return {s[0] == '-', s.substr(1)};
  return {false, s};
}

// The written exponent saturates here. No text is long enough for its digits to move the first
// significant digit this far, so a saturated exponent still tells infinity from zero, and sums of
// it with a digit position cannot overflow.
constexpr long long kExponentCap = 1'000'000'000'000'000'000;

// Significant digits kept for the general conversion. Every double, and every midpoint between two
// neighbouring doubles, is written exactly with at most 767 significant digits; so a number cut
// after more digits than that, with one nonzero digit standing for a nonzero tail that was cut,
// rounds exactly as the whole number does.
constexpr std::size_t kKeptDigits = 800;

// A checked decimal number cut to its significant digits: the first nonzero digit and at most
// kKeptDigits digits in all (the last one a 1 when a nonzero tail was cut off).
struct Significand {
  std::array<char, kKeptDigits + 1> digits;  // only the first `count` are set
  std::size_t count = 0;
  long long first_position = 0;  // decimal exponent of the first digit, as in scientific notation
};

// `mantissa` is the checked text before the exponent (digits, point, underscores); `int_digits`
// the number of digits before its point. One pass, whatever its length.
Significand significand_of(std::string_view mantissa, std::size_t int_digits) {
  Significand out;
  std::size_t index = 0;  // of the digit, counted over both sides of the point
  bool cut_nonzero = false;
  for (const char c : mantissa) {
    if (!is_digit(c)) continue;
    if (out.count == 0 && c != '0') {
      out.first_position = static_cast<long long>(int_digits) - 1 - static_cast<long long>(index);
    }
    if (out.count != 0 || c != '0') {
      if (out.count < kKeptDigits) {
        out.digits[out.count++] = c;
      } else {
        cut_nonzero = cut_nonzero || c != '0';
      }
    }
    ++index;
  }
  if (cut_nonzero) out.digits[out.count++] = '1';
  return out;
}

// The significand times ten to `exponent`, correctly rounded; infinity or zero out of range.
double convert_significand(const Significand& s, long long exponent) {
  if (s.count == 0) return 0.0;
  // Decimal exponent of the first significant digit: at 309 or above the value is at least 1e309,
  // at -325 or below it is below half the smallest double.
  const long long leading = s.first_position + exponent;
  if (leading > 308) return kInf;
  if (leading < -324) return 0.0;
  char text[kKeptDigits + 32];
  char* out = std::copy_n(s.digits.data(), s.count, text);
  *out++ = 'e';
  out = std::to_chars(out, text + sizeof text, leading - static_cast<long long>(s.count - 1)).ptr;
  double value = 0.0;
  if (std::from_chars(text, out, value).ec == std::errc::result_out_of_range) {
    return leading > 0 ? kInf : 0.0;
  }
  return value;
}

// The general conversion of a checked number's mantissa text and written exponent. Kept out of
// line, so that its kilobyte-and-a-half of buffers stays off the frame of the fast path.
[[gnu::noinline]] double convert_general(std::string_view mantissa, std::size_t int_digits,
                                         long long exponent) {
  return convert_significand(significand_of(mantissa, int_digits), exponent);
}

// The powers of ten that a double holds exactly.
constexpr std::array<double, 23> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};
constexpr std::uint64_t kExactMantissaLimit = std::uint64_t{1} << 53;

// What one pass over a decimal number finds. While the digits, leading zeros left out, stay at or
// below 2^53, `mantissa` holds them and `exact` is true.
struct DecimalScan {
  std::uint64_t mantissa = 0;
  bool exact = true;
  std::size_t int_digits = 0;
  std::size_t frac_digits = 0;
  std::size_t mantissa_end = 0;  // where the exponent starts, or the end
  long long exponent = 0;        // written exponent, saturated at kExponentCap
};

// Checks `body` (a decimal number without sign) and gathers it into `scan`; false when it is none.
bool scan_decimal(std::string_view body, bool underscores, DecimalScan& scan) {
  auto gather = [&scan](unsigned digit) {
    const std::uint64_t next = scan.mantissa * 10 + digit;
    if (scan.exact && next <= kExactMantissaLimit) {
      scan.mantissa = next;
    } else {
      scan.exact = false;
    }
  };
  std::size_t pos = 0;
  const auto int_digits = scan_digits(body, pos, underscores, gather);
  if (!int_digits) return false;
  scan.int_digits = *int_digits;
  if (pos < body.size() && body[pos] == '.') {
    ++pos;
    const auto digits = scan_digits(body, pos, underscores, gather);
    if (!digits) return false;
    scan.frac_digits = *digits;
  }
  if (scan.int_digits + scan.frac_digits == 0) return false;
  scan.mantissa_end = pos;
  if (pos < body.size() && (body[pos] == 'e' || body[pos] == 'E')) {
    ++pos;
    const bool negative = pos < body.size() && body[pos] == '-';
    if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) ++pos;
    long long& exponent = scan.exponent;
    const auto digits = scan_digits(body, pos, underscores, [&exponent](unsigned d) {
      exponent = exponent >= kExponentCap / 10 ? kExponentCap : exponent * 10 + d;
    });
    if (!digits || *digits == 0) return false;
    if (negative) exponent = -exponent;
  }
  return pos == body.size();
}

// The words for infinity and not-a-number, in any letter case.
std::optional<double> read_word(std::string_view body, bool negative) {
  if (equals_ignoring_case(body, "inf") || equals_ignoring_case(body, "infinity")) {
    return negative ? -kInf : kInf;
  }
  if (equals_ignoring_case(body, "nan")) return negative ? -kNaN : kNaN;
  return std::nullopt;
}

// Reads an ASCII decimal number (the whole of `s`) into a double, correctly rounded. Overflow gives
// infinity of the sign, underflow zero of the sign.
std::optional<double> read_decimal(std::string_view s, bool underscores) {
  const auto [negative, body] = split_sign(s);
  DecimalScan scan;
  if (!scan_decimal(body, underscores, scan)) return read_word(body, negative);
  // A mantissa at or below 2^53 and a power of ten within 22 are both exact doubles, so one
  // multiplication or division rounds correctly; other numbers take the general conversion.
  const long long scale = scan.exponent - static_cast<long long>(scan.frac_digits);
  double value = 0.0;
  if (scan.exact && scan.mantissa == 0) {
    value = 0.0;
  } else if (scan.exact && scale >= -22 && scale <= 22) {
    const auto m = static_cast<double>(scan.mantissa);
    value = scale >= 0 ? m * kExactPowersOfTen[static_cast<std::size_t>(scale)]
                       : m / kExactPowersOfTen[static_cast<std::size_t>(-scale)];
  } else {
    value = convert_general(body.substr(0, scan.mantissa_end), scan.int_digits, scan.exponent);
  }
  return negative ? -value : value;
}

// Reads an ASCII whole number (the whole of `s`).
WholeNumberResult read_whole(std::string_view s, bool underscores) {
  const auto [negative, body] = split_sign(s);
  std::size_t pos = 0;
  const auto count = scan_digits(body, pos, underscores, [](unsigned) {});
  if (!count || *count == 0 || pos != body.size()) return {0, NumberFault::not_a_number};
  constexpr unsigned long long kMaxMagnitude = std::numeric_limits<unsigned long long>::max();
  const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
  unsigned long long magnitude = 0;
  for (const char c : body) {
    if (c == '_') continue;
    const auto digit = static_cast<unsigned long long>(c - '0');
    if (magnitude > (kMaxMagnitude - digit) / 10) return {0, NumberFault::out_of_range};
    magnitude = magnitude * 10 + digit;
  }
  if (magnitude > limit) return {0, NumberFault::out_of_range};
  // Wraps exactly to -2^63 for the most negative value.
  return {static_cast<long long>(negative ? 0ULL - magnitude : magnitude), NumberFault::none};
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
    const auto byte = static_cast<unsigned char>(text[begin]);
    if (byte < 0x80) {
      if (!is_unicode_whitespace(byte)) break;
      ++begin;
      continue;
    }
    std::size_t next = begin;
    const auto c = next_code_point(text, next);
    if (!c || !is_unicode_whitespace(*c)) break;
    begin = next;
  }
  // Trailing: step back over one code point at a time.
  std::size_t end = text.size();
  while (end > begin) {
    const auto byte = static_cast<unsigned char>(text[end - 1]);
    if (byte < 0x80) {
      if (!is_unicode_whitespace(byte)) break;
      --end;
      continue;
    }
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
  // Received fields are nearly always ASCII: they are read where they stand, without a copy.
  if (is_ascii(text)) return read_decimal(trim_number_blanks(text), /*underscores=*/true);
  const auto ascii = to_ascii_number_text(text);
  if (!ascii) return std::nullopt;
  return read_decimal(trim_number_blanks(*ascii), /*underscores=*/true);
}

WholeNumberResult parse_whole_number_checked(std::string_view text) {
  if (is_ascii(text)) return read_whole(trim_number_blanks(text), /*underscores=*/true);
  const auto ascii = to_ascii_number_text(text);
  if (!ascii) return {0, NumberFault::not_a_number};
  return read_whole(trim_number_blanks(*ascii), /*underscores=*/true);
}

std::optional<long long> parse_whole_number(std::string_view text) {
  const WholeNumberResult result = parse_whole_number_checked(text);
  if (result.fault != NumberFault::none) return std::nullopt;
  return result.value;
}

std::optional<double> read_double_text(std::string_view text) {
  const auto value = read_decimal(trim_number_blanks(text), /*underscores=*/false);
  if (!value || std::isnan(*value)) return std::nullopt;
  return value;
}

std::optional<long long> read_integer_text(std::string_view text) {
  const std::string_view trimmed = trim_number_blanks(text);
  if (const WholeNumberResult whole = read_whole(trimmed, /*underscores=*/false);
      whole.fault == NumberFault::none) {
    return whole.value;
  }
  const auto value = read_double_text(trimmed);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  const double cut = std::trunc(*value);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (cut >= 9223372036854775808.0 || cut < -9223372036854775808.0) return std::nullopt;
  return static_cast<long long>(cut);
}

}  // namespace brenvix
