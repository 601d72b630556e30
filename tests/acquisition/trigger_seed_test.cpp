// Switching the trigger on from a seed read a few rows at a time leaves the trigger as switching
// on at once does: the same seed rows, position, state and automatic threshold.
#include "acquisition/trigger_seed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "acquisition/trigger_sweep.h"

namespace brenvix {
namespace {

TEST(TriggerSeed, ReadInStepsItSwitchesOnAsReadingAtOnceDoes) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 random(seed);
    // Both ends are included, so `pick(0, 3)` can give 0, 1, 2 or 3.
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    PlotRowWriter writer;
    PlotRowRing plot_data(1000);
    // At most 300 rows, so the ring's bound of 1000 drops none. Rows have 0 to 3 values and may
    // therefore lack the chosen column.
    for (int i = pick(0, 300); i > 0; --i) {
      std::vector<double> values(static_cast<std::size_t>(pick(0, 3)));
      for (double& v : values) {
        const int kind = pick(0, 29);
        // About one value in thirty is NaN and one in thirty is minus zero; the others are
        // sevenths, which rarely have a short decimal form.
        v = kind == 0   ? std::numeric_limits<double>::quiet_NaN()
            : kind == 1 ? -0.0
                        : static_cast<double>(pick(-500, 500)) / 7.0;
      }
      plot_data.push_back(writer.add(values));
    }
    const long long window = pick(0, 400);
    const std::optional<std::size_t> column =
        pick(0, 5) == 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(pick(0, 2)));

    TriggerSweep at_once;
    const std::optional<AutomaticThreshold> want = at_once.switch_on(plot_data, window, column);

    TriggerSweep in_steps;
    // The seed takes a row count, so a window of 0 is raised to 1 here, as `switch_on` counts it.
    TriggerSeed reading(plot_data, static_cast<std::size_t>(std::max(1LL, window)), column);
    const auto step = static_cast<std::size_t>(pick(1, 40));
    // Bounds the number of unfinished steps so that a seed that stops advancing cannot loop
    // forever. With 100 rows and steps of 40, `steps` may reach 2, so the fourth call at the
    // latest has to finish.
    for (std::size_t steps = 0; !reading.advance(plot_data, step); ++steps) {
      ASSERT_TRUE(reading.reads(plot_data));
      ASSERT_LE(steps, plot_data.size() / step) << "seed " << seed;
    }
    const std::optional<AutomaticThreshold> got = in_steps.switch_on(reading);

    ASSERT_EQ(got.has_value(), want.has_value()) << "seed " << seed;
    if (want) {
      EXPECT_EQ(got->text, want->text) << "seed " << seed;
      // NaN is not equal to itself, so a wanted NaN needs its own test.
      EXPECT_TRUE(std::isnan(want->value) ? std::isnan(got->value) : got->value == want->value)
          << "seed " << seed;
    }
    EXPECT_EQ(in_steps.trigger_plot_data(), at_once.trigger_plot_data()) << "seed " << seed;
    EXPECT_EQ(in_steps.trigger_sweep_position(), at_once.trigger_sweep_position()) << "seed " << seed;
    EXPECT_EQ(in_steps.trigger_sweep_complete(), at_once.trigger_sweep_complete()) << "seed " << seed;
    EXPECT_TRUE(std::isnan(at_once.trigger_threshold())
                    ? std::isnan(in_steps.trigger_threshold())
                    : in_steps.trigger_threshold() == at_once.trigger_threshold())
        << "seed " << seed;
  }
}

TEST(TriggerSeed, ToldWhenThePlotRowsChanged) {
  PlotRowWriter writer;
  const std::vector<double> one = {1.0};
  PlotRowRing plot_data(10);
  for (int i = 0; i < 5; ++i) plot_data.push_back(writer.add(one));
  const TriggerSeed reading(plot_data, 3, 0);
  EXPECT_TRUE(reading.reads(plot_data));
  // Changes a copy, so `plot_data` stays as the seed first saw it.
  PlotRowRing appended = plot_data;
  appended.push_back(writer.add(one));
  EXPECT_FALSE(reading.reads(appended));
  // Same count and same values, but newly written rows: a check by size or by value would wrongly
  // accept them.
  PlotRowRing replaced(10);
  for (int i = 0; i < 5; ++i) replaced.push_back(writer.add(one));
  EXPECT_FALSE(reading.reads(replaced)) << "as many rows, but other ones";
  EXPECT_FALSE(reading.reads(PlotRowRing(10)));
}

}  // namespace
}  // namespace brenvix
