// The automatic threshold: 80 % of the column's maximum, rounded by its size, and its text.
#include "acquisition/trigger_threshold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/acquisition/plot_rows.h"
#include "tests/nan_compare.h"

namespace brenvix {
namespace {

using test::same_value;
using testing::ring_of;
using testing::row_of;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(TriggerThreshold, RoundedByTheSizeOfEightyPercentOfTheMaximum) {
  const struct {
    double maximum;
    double threshold;
    const char* text;
  } cases[] = {
      // Whole-number classes, ties to even; the class is taken before rounding.
      {12499, 10000, "10000"},  // t = 9999.2 rounds to hundreds
      {12500, 10000, "10000"},
      {15625, 12000, "12000"},  // 12.5 thousands
      {156.25, 120, "120"},     // 12.5 tens
      {15.625, 12, "12"},
      {16.875, 14, "14"},  // t = 13.5
      {-20, -16, "-16"},
      {-12345, -9900, "-9900"},  // t = -9876
      {1e20, 8e19, "80000000000000000000"},
      // One decimal, from the exact value of t.
      {3, 2.4, "2.4"},  // t = 2.4000000000000004
      {1.25, 1.0, "1.0"},
      {1.5625, 1.2, "1.2"},     // t = 1.25 exactly: down to the even digit
      {2.1875, 1.8, "1.8"},     // t = 1.75 exactly: up to the even digit
      {12.4375, 10.0, "10.0"},  // t = 9.950000000000001: the class stays "one decimal"
      // Two decimals.
      {0.9, 0.72, "0.72"},  // t = 0.7200000000000001
      {0.5, 0.4, "0.4"},
      {0.15625, 0.12, "0.12"},              // t = 0.125 exactly
      {0.46875, 0.38, "0.38"},              // t = 0.375 exactly
      {0.40625, 0.33, "0.33"},              // t = 0.325, whose exact value lies above the tie
      {0.29374999999999996, 0.23, "0.23"},  // t = 0.235, whose exact value lies below the tie
      {0, 0.0, "0.0"},
      {-0.0, -0.0, "-0.0"},
      {-0.01, -0.01, "-0.01"},
      {kNaN, kNaN, "nan"},
  };
  for (const auto& c : cases) {
    const std::optional<AutomaticThreshold> result = threshold_from_maximum(c.maximum);
    ASSERT_TRUE(result.has_value()) << "maximum " << c.maximum;
    EXPECT_TRUE(same_value(result->value, c.threshold))
        << "maximum " << c.maximum << " gave " << result->value << ", expected " << c.threshold;
    EXPECT_EQ(result->text, c.text) << "maximum " << c.maximum;
  }
}

TEST(TriggerThreshold, AnInfiniteMaximumHasNone) {
  EXPECT_FALSE(threshold_from_maximum(kInf).has_value());
  EXPECT_FALSE(threshold_from_maximum(-kInf).has_value());
}

TEST(TriggerThreshold, MaximumScanOverEveryRowThatHasTheColumn) {
  const struct {
    const char* name;
    std::vector<PlotRow> rows;
    std::size_t column;
    std::optional<double> threshold;  // nullopt: no threshold; NaN compared as NaN
  } cases[] = {
      {"no rows", {}, 0, std::nullopt},
      {"every row too short", {row_of({1}), row_of({2})}, 1, std::nullopt},
      {"short rows skipped", {row_of({1, 3}), row_of({100}), row_of({0, 2})}, 1, 2.4},
      {"maximum anywhere, not only the newest", {row_of({3}), row_of({1}), row_of({1})}, 0, 2.4},
      {"a first NaN stays the maximum", {row_of({kNaN}), row_of({5})}, 0, kNaN},
      {"a later NaN is passed over", {row_of({1}), row_of({kNaN}), row_of({3})}, 0, 2.4},
      {"infinite maximum", {row_of({1}), row_of({kInf})}, 0, std::nullopt},
      {"negative infinity first, then values", {row_of({-kInf}), row_of({-20})}, 0, -16},
      {"only negative infinity", {row_of({-kInf}), row_of({-kInf})}, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<AutomaticThreshold> result = automatic_threshold(ring_of(c.rows), c.column);
    ASSERT_EQ(result.has_value(), c.threshold.has_value()) << c.name;
    if (result) {
      EXPECT_TRUE(same_value(result->value, *c.threshold)) << c.name << ": " << result->value;
    }
  }
}

}  // namespace
}  // namespace brenvix
