/*
 * Checks the number parsers, the white space strip and the shortest number format against fixed
 * inputs and wanted results. Most tests walk a table, where an empty optional means that the text
 * must be refused. The parsers accept blanks around a number but refuse the control character 0x1C
 * there, which the strip removes. Doubles are compared through same_value, so NaN matches NaN and
 * the sign of a zero counts.
 */
#include "text/number_syntax.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "tests/nan_compare.h"
#include "text/number_format.h"

namespace brenvix {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An empty expected value is a refusal, which is not the same as NaN: "nan" is accepted as a
// received field and refused as a settings field.
struct DoubleCase {
  std::string text;
  std::optional<double> expected;
};

void expect_same(const std::optional<double>& got, const std::optional<double>& want,
                 const std::string& text) {
  // Every row fails at the same lines of this helper, so the trace is what tells which text was at
  // fault.
  SCOPED_TRACE("text: '" + text + "'");
  // A failed assertion leaves only this helper, before an empty optional could be dereferenced
  // below; the caller's loop goes on with the next row.
  ASSERT_EQ(got.has_value(), want.has_value());
  if (!want) return;
  // Plain equality would fail for NaN and would let 0.0 pass where "-1e-999" has to give -0.0.
  EXPECT_TRUE(test::same_value(*got, *want));
}

// A value out of range is no refusal here: it becomes infinity or zero and keeps its sign. An
// underscore needs a digit on both sides, so "1_000" passes while "1_.5", "1._5" and "1e_5" do
// not.
TEST(NumberSyntax, FieldOfAReceivedLine) {
  // In the long rows the digits and the exponent must be weighed together. With 1,000,000 zeros
  // after the point, the 1 stands at place 1,000,001, so an exponent of 999999 leaves 10^-2, or
  // 0.01. The number 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the
  // even one, ...992; a 1 a million places later lifts it above halfway, to ...994. In
  // "10e9223372036854775807" the exponent itself still fits 64 bits, but the extra power of ten
  // from the 10 takes the scale past them.
  const DoubleCase cases[] = {
      {"1.5", 1.5},
      {"-3e2", -300.0},
      {" 2 ", 2.0},
      {"\t\r\n42\x0b\x0c", 42.0},
      {"+.5", 0.5},
      {"5.", 5.0},
      {"1_000", 1000.0},
      {"1_000.2_5e1_0", 1000.25e10},
      {"nan", kNaN},
      {"-NaN", kNaN},
      {"-Infinity", -kInf},
      {"iNf", kInf},
      {"1e999", kInf},
      {"-1e999", -kInf},
      {"1e-999", 0.0},
      {"-1e-999", -0.0},
      {"0.000000000000000000000000000000001e-400", 0.0},
      {"\xd9\xa3.\xd9\xa5", 3.5},          // Arabic-Indic digits
      {"\xef\xbc\x91\xef\xbc\x92", 12.0},  // full-width digits
      {"\xc2\xa0"
       "7\xe3\x80\x80",
       7.0},  // no-break space and ideographic space around
      {"", std::nullopt},
      {"   ", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"0x10", std::nullopt},
      {"3,5", std::nullopt},
      {"1 000", std::nullopt},
      {"12V", std::nullopt},
      {"temp: 23.5", std::nullopt},
      {"_1", std::nullopt},
      {"1_", std::nullopt},
      {"1__0", std::nullopt},
      {"1_.5", std::nullopt},
      {"1._5", std::nullopt},
      {"1e_5", std::nullopt},
      {"infinit", std::nullopt},
      {"++1", std::nullopt},
      {"\xc2\xb2", std::nullopt},  // superscript two is no decimal digit
      // Exponents far beyond the range of a double, even beyond 64 bits: infinity or zero.
      {"10e9223372036854775807", kInf},
      {"-10e9223372036854775807", -kInf},
      {"0.001e-9223372036854775807", 0.0},
      {"-0.001e-9223372036854775807", -0.0},
      {"1e-9223372036854775808", 0.0},
      {"1e99999999999999999999999999", kInf},
      {"0.0e99999999999999999999999999", 0.0},
      {"000123e-99999999999999999999", 0.0},
      {"1_0e9_223_372_036_854_775_807", kInf},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"1.7976931348623159e308", kInf},  // rounds beyond the largest double
      {"4.9406564584124654e-324", 4.9406564584124654e-324},
      {"2e-324", 0.0},  // rounds down to zero
      {"1e-310", 1e-310},
      {"0.1", 0.1},  // correctly rounded
      {"0.30000000000000004", 0.30000000000000004},
      {"9007199254740993", 9007199254740992.0},  // halfway: to even
      {"1_2.3_4", 12.34},
      {std::string(300, '1') + "e-300", 1.1111111111111111e-1},
      {std::string(200, '1') + "_1", 1.1111111111111111e200},  // long text with an underscore
      // A million digits in the fraction or the exponent: the scale is counted exactly.
      {"0." + std::string(999'999, '0') + "1e2000000", kInf},
      {"0." + std::string(1'000'000, '0') + "1e999999", 0.01},
      {"1" + std::string(1'000'000, '0') + "e-1000000", 1.0},
      {"-0." + std::string(1'000'000, '0') + "1e1000001", -1.0},
      {"1e-" + std::string(1'000'000, '9'), 0.0},
      {"0." + std::string(1'000'000, '0') + "1e" + std::string(1'000'000, '9'), kInf},
      {"1" + std::string(1'000'000, '0') + "e-" + std::string(500'000, '9'), 0.0},
      // Halfway between two doubles: a nonzero digit a million places on still rounds up.
      {"9007199254740993." + std::string(1'000'000, '0'), 9007199254740992.0},
      {"9007199254740993." + std::string(1'000'000, '0') + "1", 9007199254740994.0},
      {"9_007_199_254_740_993." + std::string(1'000'000, '0') + "1", 9007199254740994.0},
      {"0.1" + std::string(1'000'000, '0'), 0.1},
      // The separators 0x1C-0x1F are no white space around a number, nor is NUL.
      {"\x1c"
       "2",
       std::nullopt},
      {"2\x1f", std::nullopt},
      {"\x1d"
       "1.5\x1e",
       std::nullopt},
      {"\xc2\xa0"
       "\x1c"
       "2",
       std::nullopt},  // also on the path for non-ASCII text
      {std::string("2\0", 2), std::nullopt},
      // Unicode white space above U+007F is allowed, as the blank is.
      {"\xc2\x85"
       "5",
       5.0},
      {"5\xe2\x80\xa8", 5.0},
      {"\xd9\xa1_\xd9\xa2", 12.0},  // underscore between Arabic-Indic digits
      {"\xff"
       "1",
       std::nullopt},  // not UTF-8
  };
  for (const auto& c : cases) expect_same(parse_number_field(c.text), c.expected, c.text);
}

// The text must be written as an integer, so "9600.0" is refused although its value is whole.
// Twenty nines give the same empty result as "abc"; the checked variant tells those two apart.
TEST(NumberSyntax, WholeNumber) {
  const std::pair<std::string, std::optional<long long>> cases[] = {
      {"9600", 9600},
      {" 9600 ", 9600},
      {"+115_200", 115200},
      {"-5", -5},
      {"0012", 12},
      {"\xd9\xa3", 3},
      {"9600.0", std::nullopt},
      {"", std::nullopt},
      {"1__0", std::nullopt},
      {"abc", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"\x1c"
       "9600",
       std::nullopt},
      {"9600\x1f", std::nullopt},
      {"\xe3\x80\x80"
       "9600",
       9600},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE("text: '" + text + "'");
    // Comparing the optionals covers both outcomes, as an empty one equals only another empty one.
    EXPECT_EQ(parse_whole_number(text), expected);
  }
}

// A baud-rate text can be no number at all or a number that no 64-bit integer holds; the
// connection reports the two differently.
TEST(NumberSyntax, WholeNumberTellsTheFault) {
  struct Case {
    std::string text;
    NumberFault fault;
    long long value;
  };
  // The rows sit on both edges of the 64-bit range: 2^63 - 1 is accepted and one more is
  // out_of_range. 2^64 would wrap round to 0 in unsigned 64-bit arithmetic, so it catches an
  // overflow check that looks only at the result. Bad syntax outranks range:
  // "99999999999999999999x" is not_a_number, so the text has to be examined to its end even after
  // the digits overflow. The lowest value is spelled as a subtraction because 9223372036854775808
  // does not fit a long long literal.
  const Case cases[] = {
      {"115200", NumberFault::none, 115200},
      {"9223372036854775807", NumberFault::none, 9223372036854775807LL},
      {"-9223372036854775808", NumberFault::none, -9223372036854775807LL - 1},
      {"+9_223_372_036_854_775_807", NumberFault::none, 9223372036854775807LL},
      {"-0", NumberFault::none, 0},
      {"9223372036854775808", NumberFault::out_of_range, 0},
      {"-9223372036854775809", NumberFault::out_of_range, 0},
      {"18446744073709551616", NumberFault::out_of_range, 0},  // 2^64
      {"99999999999999999999", NumberFault::out_of_range, 0},  // 20 digits
      {" 1" + std::string(40, '0') + " ", NumberFault::out_of_range, 0},
      {"\xef\xbc\x99" + std::string(25, '9'), NumberFault::out_of_range, 0},
      {"99999999999999999999x", NumberFault::not_a_number, 0},
      {"99999999999999999999.0", NumberFault::not_a_number, 0},
      {"", NumberFault::not_a_number, 0},
      {"-", NumberFault::not_a_number, 0},
      {"\x1c"
       "9600",
       NumberFault::not_a_number, 0},
      {"96_00_", NumberFault::not_a_number, 0},
      {"\xc3\xa9", NumberFault::not_a_number, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text: '" + c.text + "'");
    const WholeNumberResult got = parse_whole_number_checked(c.text);
    EXPECT_EQ(got.fault, c.fault);
    // The 0 in the rows with a fault is not compared, so they say nothing about the value that
    // comes with a fault.
    if (c.fault == NumberFault::none) {
      EXPECT_EQ(got.value, c.value);
    }
  }
}

// This reader is stricter than parse_number_field: it refuses "nan", underscores and Arabic-Indic
// digits. Infinities are still accepted, and exponents beyond the range still give infinity or
// zero.
TEST(NumberSyntax, SettingsFieldAsDouble) {
  const DoubleCase cases[] = {
      {"50", 50.0},
      {" 0.25 ", 0.25},
      {"-1e3", -1000.0},
      {"Infinity", kInf},
      {"-inf", -kInf},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"nan", std::nullopt},
      {"1_0", std::nullopt},
      {"\xd9\xa3", std::nullopt},
      {"1,5", std::nullopt},
      {"10e9223372036854775807", kInf},
      {"0.001e-9223372036854775807", 0.0},
      {"-1e99999999999999999999", -kInf},
      {"\x1c"
       "50",
       std::nullopt},
  };
  for (const auto& c : cases) expect_same(read_double_text(c.text), c.expected, c.text);
}

// Fractions and exponents are accepted, and the fraction is cut off toward zero: "-2.7" gives -2,
// where rounding down would give -3. A tiny value thus becomes 0, while infinity, NaN and values
// beyond 64 bits are refused. The lowest 64-bit integer must come out exactly.
TEST(NumberSyntax, SettingsFieldAsInteger) {
  const std::pair<std::string, std::optional<long long>> cases[] = {
      {"4", 4},
      {" -3 ", -3},
      {"2.7", 2},
      {"-2.7", -2},
      {"1e2", 100},
      {"", std::nullopt},
      {"x", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e300", std::nullopt},
      {"10e9223372036854775807", std::nullopt},
      {"0.001e-9223372036854775807", 0},
      {"-9223372036854775808", -9223372036854775807LL - 1},
      {"99999999999999999999", std::nullopt},
      {"\x1c"
       "4",
       std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE("text: '" + text + "'");
    EXPECT_EQ(read_integer_text(text), expected);
  }
}

// The strip goes further than the parsers, as it also removes 0x1C to 0x1F. Stripping a text
// before parsing can therefore change the outcome: "2" behind a 0x1C is refused as it stands, but
// is a number once stripped.
TEST(NumberSyntax, StripRemovesUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(strip_whitespace(" \t1,2\r\n"), "1,2");
  // White space of several bytes has to go as a whole character, here three bytes in front and two
  // behind. The blank between x and y stays, since only the ends are stripped.
  EXPECT_EQ(strip_whitespace("\xe2\x80\x83x y\xc2\x85"), "x y");
  EXPECT_EQ(strip_whitespace("\x1c\x1f"), "");
  // The literal is split because a hex escape takes in every hex digit after it, so the 1 would
  // become part of the escape.
  EXPECT_EQ(strip_whitespace("\x1c"
                             "1,2\x1d\x1e"),
            "1,2");                                     // a line strip removes the separators
  EXPECT_EQ(strip_whitespace("\xc3\xa9"), "\xc3\xa9");  // a letter stays
  EXPECT_EQ(strip_whitespace(""), "");
}

// Whole values keep a ".0" until the exponent form takes over: 9999999999999998.0 is written out,
// while 1e16 becomes "1e+16". At the small end 0.0001 is still plain and 1e-05 is not, and the
// exponent has at least two digits.
TEST(NumberFormat, ShortestRoundTripForm) {
  const std::pair<double, std::string> cases[] = {
      {1.0, "1.0"},
      {0.5, "0.5"},
      {50.0, "50.0"},
      {1000000.0, "1000000.0"},
      {0.0001, "0.0001"},
      {1e-05, "1e-05"},
      {1.5e-07, "1.5e-07"},
      {9999999999999998.0, "9999999999999998.0"},
      {1e16, "1e+16"},
      {1.2345678901234567e+300, "1.2345678901234567e+300"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-2.5, "-2.5"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {kInf, "inf"},
      {-kInf, "-inf"},
      {kNaN, "nan"},
  };
  // Comparing texts needs no special care for NaN, and it tells "-0.0" from "0.0".
  for (const auto& [value, text] : cases) EXPECT_EQ(format_shortest(value), text);
}

}  // namespace
}  // namespace brenvix
