/*
 * Checks how a list of tick values becomes short labels plus one text at the axis end.
 * scalar_format looks at all ticks and the view together and settles the offset, the power of ten
 * and the decimals; scalar_tick_text then writes each value with that one format, and
 * scalar_offset_text writes what was taken out. A label therefore reads as value = offset + label
 * x 10^order. The tests go from whole formats to the single parts, and end with the tick builders
 * that use them.
 */
#include "ui/plot/scalar_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/plot/plot_ticks.h"

namespace brenvix::plot {
namespace {

// A std::string, so that the tables can join it to the digits with +.
const std::string kMinus(kMinusSign);

// Multiplies instead of adding up, so rounding errors do not grow along the axis. Single ticks are
// still inexact (3 * 0.2 is 0.6000000000000001), and the labels have to hide that.
std::vector<double> steps(double first, double step, int count) {
  std::vector<double> ticks;
  for (int k = 0; k < count; ++k) ticks.push_back(first + k * step);
  return ticks;
}

// One label per tick, in tick order. The offset text is empty when neither an offset nor a
// multiplier applies.
struct Case {
  const char* name;
  Range view;
  std::vector<double> ticks;
  std::vector<std::string> labels;
  std::string offset_text;
};

// The rows mark the limits: 5e5 gets no multiplier but 1e6 does, 9e-5 does but 1e-4 does not. With
// both parts, the tick 1e12 + 2e6 is written "0.2" under "1e7+1e12", since 0.2 * 1e7 + 1e12 gives
// it back.
TEST(ScalarFormat, KnownAnswers) {
  const Case cases[] = {
      {"plain", {-0.05, 1.05}, steps(0, 0.2, 6), {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}, ""},
      {"whole numbers", {-0.2, 4.2}, steps(0, 1, 5), {"0", "1", "2", "3", "4"}, ""},
      {"large but inside the limits",
       {0, 5e5},
       steps(0, 1e5, 6),
       {"0", "100000", "200000", "300000", "400000", "500000"},
       ""},
      {"multiplier at 1e7",
       {1.5e6, 1.85e7},
       steps(2e6, 2e6, 9),
       {"0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "1.4", "1.6", "1.8"},
       "1e7"},
      {"multiplier from 1e6 on",
       {0, 1e6},
       steps(0, 2e5, 6),
       {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"},
       "1e6"},
      {"negative multiplier",
       {-1.9e7, -1e6},
       steps(-1.8e7, 4e6, 5),
       {kMinus + "1.8", kMinus + "1.4", kMinus + "1.0", kMinus + "0.6", kMinus + "0.2"},
       "1e7"},
      {"small", {1e-7, 4e-7}, steps(1e-7, 1e-7, 4), {"1", "2", "3", "4"}, "1e" + kMinus + "7"},
      {"multiplier up to 1e-5", {0, 9e-5}, steps(0, 2e-5, 5), {"0", "2", "4", "6", "8"}, "1e" + kMinus + "5"},
      {"no multiplier at 1e-4",
       {0, 1e-4},
       steps(0, 2e-5, 6),
       {"0.00000", "0.00002", "0.00004", "0.00006", "0.00008", "0.00010"},
       ""},
      {"offset",
       {999999.98, 1000000.52},
       steps(1000000, 0.1, 6),
       {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5"},
       "+1e6"},
      {"negative offset",
       {-1000000.52, -999999.98},
       steps(-1000000.5, 0.1, 6),
       {kMinus + "0.5", kMinus + "0.4", kMinus + "0.3", kMinus + "0.2", kMinus + "0.1", "0.0"},
       kMinus + "1e6"},
      {"offset at four digits",
       {9999.9, 10001.1},
       steps(10000, 0.2, 6),
       {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"},
       "+1e4"},
      {"no offset below four digits",
       {99.9, 101.1},
       steps(100, 0.2, 6),
       {"100.0", "100.2", "100.4", "100.6", "100.8", "101.0"},
       ""},
      {"offset across a power of ten",
       {99999.75, 100000.25},
       steps(99999.8, 0.1, 5),
       {kMinus + "0.2", kMinus + "0.1", "0.0", "0.1", "0.2"},
       "+1e5"},
      {"offset and multiplier",
       {1e12, 1e12 + 1e7},
       steps(1e12, 2e6, 6),
       {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"},
       "1e7+1e12"},
      {"offset with a significand",
       {2500000.0, 2500001.0},
       steps(2500000, 0.5, 3),
       {"0.0", "0.5", "1.0"},
       "+2.5e6"},
      {"no offset across zero", {-0.6, 0.6}, steps(-0.5, 0.5, 3), {kMinus + "0.5", "0.0", "0.5"}, ""},
      {"one tick", {4.9, 5.1}, {5.0}, {"5"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScalarFormat format = scalar_format(c.ticks, c.view);
    std::vector<std::string> labels;
    for (double value : c.ticks) labels.push_back(scalar_tick_text(value, format));
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(scalar_offset_text(format), c.offset_text);
  }
}

TEST(ScalarFormat, PartsOfTheFormat) {
  EXPECT_EQ(scalar_offset(steps(1000000, 0.1, 6)), 1e6);
  EXPECT_EQ(scalar_offset(steps(100, 0.2, 6)), 0.0);
  // A single tick has no spread that an offset could bring out.
  EXPECT_EQ(scalar_offset(std::vector<double>{5.0}), 0.0);
  // Without an offset the values count: the largest, 1.8e7, gives 7.
  EXPECT_EQ(scalar_order(steps(2e6, 2e6, 9), {1.5e6, 1.85e7}, 0.0), 7);
  // With an offset the order follows the view's width, not the values.
  EXPECT_EQ(scalar_order(steps(1e12, 2e6, 6), {1e12, 1e12 + 1e7}, 1e12), 7);
  // The width of 100 needs no multiplier, although the values lie near 1e12.
  EXPECT_EQ(scalar_order(steps(1e12, 20, 6), {1e12, 1e12 + 100}, 1e12), 0);
  // 0.25 and 0.75 need two decimals, so every tick gets two.
  EXPECT_EQ(scalar_decimals(steps(0, 0.25, 5), {0, 1}, 0.0, 0), 2);
  EXPECT_EQ((ScalarFormat{}), scalar_format({}, {0, 1}));
}

// Axes at scales far from 1 keep short labels and one text at the axis end.
TEST(ScalarFormat, LinearTicksWriteTheMultiplierOnce) {
  const Ticks ticks = linear_ticks({1.1e6, 1.89e7}, 9);
  // Without labels the loop below would pass without checking anything.
  ASSERT_FALSE(ticks.labels.empty());
  EXPECT_EQ(ticks.offset_text, "1e7");
  for (const TickLabel& label : ticks.labels) {
    // A power of ten written into a label would contain "10"; it belongs in offset_text alone.
    EXPECT_EQ(label.text.find("10"), std::string::npos) << label.text;
    EXPECT_TRUE(label.superscript.empty());
  }
  EXPECT_EQ(linear_ticks({0, 199}, 10).offset_text, "");
  EXPECT_EQ(log_ticks({1, 1e8}, 10).offset_text, "");
}

}  // namespace
}  // namespace brenvix::plot
