/*
 * Compares format_general's text for a double and a digit count with literal strings. The first
 * table holds the precision at three and covers rounding, the switch between fixed and exponent
 * notation, signed zero and non-finite values; the second varies the precision.
 */
#include "analysis/format_general.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace brenvix {
namespace {

// Expected texts: the general form with three significant digits (".3g").
TEST(FormatGeneral, ThreeSignificantDigits) {
  struct Case {
    double value;
    const char* text;
  };
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Notation follows the exponent after rounding: 999.4 stays "999", while 999.5 rounds to 1000,
  // whose exponent 3 is not below the three digits, giving "1e+03". Trailing zeros are dropped.
  // Zero keeps its sign, NaN does not.
  const Case cases[] = {
      {1, "1"},
      {0.5, "0.5"},
      {250, "250"},
      {999.4, "999"},
      {999.5, "1e+03"},
      {1000, "1e+03"},
      {1234.5, "1.23e+03"},
      {44100, "4.41e+04"},
      {0.00001, "1e-05"},
      {1000000, "1e+06"},
      {0.0, "0"},
      {-0.0, "-0"},
      {0.0001, "0.0001"},
      {0.00012345, "0.000123"},
      {0.000099995, "0.0001"},  // rounding moves it into fixed notation
      {99.95, "100"},
      {100.5, "100"},  // an exact tie goes to even
      {101.5, "102"},
      {1.125, "1.12"},
      {1.375, "1.38"},
      {9.995, "9.99"},  // the double is just below the tie
      {2.675, "2.67"},
      {12.5, "12.5"},
      {-1234.5, "-1.23e+03"},
      {123456789, "1.23e+08"},
      {1e16, "1e+16"},
      {1e300, "1e+300"},
      {5e-324, "4.94e-324"},
      {kInf, "inf"},
      {-kInf, "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_general(c.value, 3), c.text) << "value " << c.value;
  }
}

TEST(FormatGeneral, OtherPrecisions) {
  struct Case {
    double value;
    int digits;
    const char* text;
  };
  // More digits add no padding (123456 at 10), but 17 expose the double nearest 0.1. 1e22 stays
  // fixed at 25 because its exponent is below 25.
  const Case cases[] = {
      {1234.5, 0, "1e+03"},  // 0 counts as 1
      {2.0 / 3.0, 1, "0.7"},
      {0.1, 6, "0.1"},
      {0.1, 17, "0.10000000000000001"},
      {123456, 10, "123456"},
      {1e22, 25, "10000000000000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_general(c.value, c.digits), c.text) << "value " << c.value << " digits " << c.digits;
  }
  // Zero digits are accepted above; a negative count is refused.
  EXPECT_THROW(format_general(1.0, -1), std::invalid_argument);
}

}  // namespace
}  // namespace brenvix
