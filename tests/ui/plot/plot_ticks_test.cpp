/*
 * Checks where ticks are placed and how they are labelled, on linear and log axes, by calling the
 * tick functions directly with known answers. The steps tested for nice_step show up again in the
 * linear tables: 199 over 10 intervals gives 20, and the ticks then lie 20 apart. Positions are
 * compared with a tolerance, label texts exactly. In the expected texts a caret parts a label's
 * text from its superscript, so "20^" is a label without an exponent.
 */
#include "ui/plot/plot_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace brenvix::plot {
namespace {

// A std::string, so that it can be joined to literals with +. Tick labels use this sign, while
// format_number writes the plain hyphen.
const std::string kMinus(kMinusSign);

// The size check comes first because a failed ASSERT returns from this helper, which keeps the
// loop from reading past the shorter list. The calling test still goes on.
void expect_values(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], 1e-12 * std::max(1.0, std::abs(expected[i]))) << "tick " << i;
  }
}

std::vector<std::string> texts(const Ticks& ticks) {
  std::vector<std::string> out;
  for (const TickLabel& label : ticks.labels) out.push_back(label.text + "^" + label.superscript);
  return out;
}

TEST(NiceStep, OneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    double width;
    int intervals;
    double step;
  };
  // The step is the smallest 1, 2 or 5 times a power of ten that needs no more than the given
  // intervals: 199 / 8 is 24.9, so 50, but 199 / 10 is 19.9, so 20. A width that is zero,
  // negative, infinite or NaN gives 0.
  const Case cases[] = {
      {199, 8, 50},    {199, 10, 20}, {3.98, 10, 0.5}, {1, 5, 0.2}, {7, 1, 10},       {0.08, 5, 0.02},
      {1e-7, 4, 5e-8}, {5e5, 5, 1e5}, {0, 5, 0},       {-1, 5, 0},  {INFINITY, 5, 0}, {NAN, 5, 0},
  };
  for (const Case& c : cases) {
    // The tolerance scales with the step, so the cases that expect 0 must match exactly.
    EXPECT_NEAR(nice_step(c.width, c.intervals), c.step, c.step * 1e-12) << c.width << " / " << c.intervals;
  }
}

TEST(LinearTicks, KnownAnswers) {
  struct Case {
    const char* name;
    Range range;
    int intervals;
    std::vector<double> major;
    std::vector<std::string> labels;
  };
  // Ticks are the multiples of the step inside the range, in rising order even when the range is
  // inverted. For -7.3 to -1.2 with 5 intervals, 6.1 / 5 = 1.22 gives step 2 and ticks -6, -4 and
  // -2. All labels of an axis share the same number of decimals, hence "1.0" beside "0.5". In the
  // case of 1e-7 to 4e-7 the labels carry only the digits 1 to 4, without the power of ten.
  const Case cases[] = {
      {"samples",
       {0, 199},
       10,
       {0, 20, 40, 60, 80, 100, 120, 140, 160, 180},
       {"0^", "20^", "40^", "60^", "80^", "100^", "120^", "140^", "160^", "180^"}},
      {"samples, fewer", {0, 199}, 8, {0, 50, 100, 150}, {"0^", "50^", "100^", "150^"}},
      {"seconds",
       {0, 3.98},
       10,
       {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5},
       {"0.0^", "0.5^", "1.0^", "1.5^", "2.0^", "2.5^", "3.0^", "3.5^"}},
      {"negative", {-7.3, -1.2}, 5, {-6, -4, -2}, {kMinus + "6^", kMinus + "4^", kMinus + "2^"}},
      {"inverted", {3.98, 0}, 4, {0, 1, 2, 3}, {"0^", "1^", "2^", "3^"}},
      {"single point widened",
       {4.75, 5.25},
       5,
       {4.8, 4.9, 5.0, 5.1, 5.2},
       {"4.8^", "4.9^", "5.0^", "5.1^", "5.2^"}},
      {"around zero",
       {-1.1, 1.1},
       5,
       {-1, -0.5, 0, 0.5, 1},
       {kMinus + "1.0^", kMinus + "0.5^", "0.0^", "0.5^", "1.0^"}},
      {"large",
       {0, 5e5},
       5,
       {0, 1e5, 2e5, 3e5, 4e5, 5e5},
       {"0^", "100000^", "200000^", "300000^", "400000^", "500000^"}},
      {"small", {1e-7, 4e-7}, 3, {1e-7, 2e-7, 3e-7, 4e-7}, {"1^", "2^", "3^", "4^"}},
      {"small with decimals",
       {1.05e-4, 1.25e-4},
       4,
       {1.05e-4, 1.10e-4, 1.15e-4, 1.20e-4, 1.25e-4},
       {"0.000105^", "0.000110^", "0.000115^", "0.000120^", "0.000125^"}},
      {"zero among decimals", {-0.3, 0.3}, 3, {-0.2, 0, 0.2}, {kMinus + "0.2^", "0.0^", "0.2^"}},
      {"no width", {5, 5}, 5, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ticks ticks = linear_ticks(c.range, c.intervals);
    expect_values(ticks.major, c.major);
    EXPECT_EQ(texts(ticks), c.labels);
    EXPECT_TRUE(ticks.minor.empty());
  }
}

TEST(LogTicks, DecadesWithMinorTicks) {
  const Ticks ticks = log_ticks({1, 100}, 5);
  expect_values(ticks.major, {1, 10, 100});
  EXPECT_EQ(texts(ticks), (std::vector<std::string>{"10^0", "10^1", "10^2"}));
  // Minor ticks are 2 to 9 times each decade; the decades themselves are major and must not appear
  // here a second time.
  expect_values(ticks.minor, {2, 3, 4, 5, 6, 7, 8, 9, 20, 30, 40, 50, 60, 70, 80, 90});

  // A single spectrum bin at 0.5, widened to the decades around it.
  const Ticks bin = log_ticks({0.1, 1}, 5);
  expect_values(bin.major, {0.1, 1});
  EXPECT_EQ(texts(bin), (std::vector<std::string>{"10^" + kMinus + "1", "10^0"}));
  expect_values(bin.minor, {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9});
}

TEST(LogTicks, ManyDecadesTakeEveryNthAndTheRestBecomeMinor) {
  const Ticks every = log_ticks({1e-12, 1e3}, 15);
  ASSERT_EQ(every.major.size(), 16u);
  EXPECT_EQ(texts(every).front(), "10^" + kMinus + "12");
  // Sixteen decades have 15 gaps between them, each with the 8 multiples from 2 to 9.
  EXPECT_EQ(every.minor.size(), 15u * 8u);

  // The whole decades inside run from -12 to 3. These 15 steps shared among 5 intervals make every
  // third decade major; the skipped decades become the minor ticks, and the multiples 2 to 9 are
  // dropped.
  const Ticks thinned = log_ticks({std::pow(10.0, -12.75), std::pow(10.0, 3.75)}, 5);
  expect_values(thinned.major, {1e-12, 1e-9, 1e-6, 1e-3, 1, 1e3});
  EXPECT_EQ(texts(thinned),
            (std::vector<std::string>{"10^" + kMinus + "12", "10^" + kMinus + "9", "10^" + kMinus + "6",
                                      "10^" + kMinus + "3", "10^0", "10^3"}));
  expect_values(thinned.minor, {1e-11, 1e-10, 1e-8, 1e-7, 1e-5, 1e-4, 1e-2, 1e-1, 1e1, 1e2});
}

TEST(LogTicks, ShortRangesAreLabelledInsideTheDecade) {
  struct Case {
    const char* name;
    Range range;
    std::vector<double> major;
    std::vector<std::string> labels;
  };
  // With fewer than two decades inside the range, finer ticks take over by degrees. The multiples
  // 1, 2 and 5 serve for 2 to 8; 5.5 to 9.5 holds none of them, so all whole multiples are used;
  // 1.01 to 1.09 holds no whole multiple either and gets linear steps of 0.02.
  const Case cases[] = {
      {"one-two-five", {2, 8}, {2, 5}, {"2^", "5^"}},
      {"across one decade", {0.3, 3}, {0.5, 1, 2}, {"0.5^", "1^", "2^"}},
      {"all multiples", {5.5, 9.5}, {6, 7, 8, 9}, {"6^", "7^", "8^", "9^"}},
      {"linear steps", {1.01, 1.09}, {1.02, 1.04, 1.06, 1.08}, {"1.02^", "1.04^", "1.06^", "1.08^"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ticks ticks = log_ticks(c.range, 5);
    expect_values(ticks.major, c.major);
    EXPECT_EQ(texts(ticks), c.labels);
  }
}

TEST(LogTicks, NothingForARangeALogAxisCannotShow) {
  // A bound that is zero, negative or infinite has no finite logarithm, so the answer is an empty
  // list of major ticks.
  EXPECT_TRUE(log_ticks({0, 10}, 5).major.empty());
  EXPECT_TRUE(log_ticks({-1, 10}, 5).major.empty());
  EXPECT_TRUE(log_ticks({1, INFINITY}, 5).major.empty());
}

TEST(PlainLabel, PlainDigitsOrScientific) {
  struct Case {
    double value;
    std::string text;
  };
  // Large and small values switch to scientific form: 99999 is still written out, 123456 is not.
  // The digits and the "×10" are in the text, and only the exponent is in the superscript.
  const Case cases[] = {
      {0, "0^"},
      {2, "2^"},
      {0.5, "0.5^"},
      {-3, kMinus + "3^"},
      {99999, "99999^"},
      {2e-5, "2\u00d710^" + kMinus + "5"},
      {123456, "1.23456\u00d710^5"},
      {-1.5e7, kMinus + "1.5\u00d710^7"},
  };
  for (const Case& c : cases) {
    const TickLabel label = plain_label(c.value);
    EXPECT_EQ(label.text + "^" + label.superscript, c.text) << c.value;
  }
}

TEST(FormatNumber, SixSignificantDigitsPlainMinus) {
  EXPECT_EQ(format_number(199), "199");
  EXPECT_EQ(format_number(-1.1), "-1.1");
  // The sum is slightly above 0.3 as a double; rounding to six digits removes the excess.
  EXPECT_EQ(format_number(0.1 + 0.2), "0.3");
  EXPECT_EQ(format_number(1e-12), "1e-12");
  // Negative zero must not show its sign.
  EXPECT_EQ(format_number(-0.0), "0");
  EXPECT_EQ(format_number(208.95), "208.95");
}

}  // namespace
}  // namespace brenvix::plot
