// The time plot's x positions and window arrays: whole for the offered window lengths, and no
// larger than the data need for a window far longer than that.
#include "ui/plot/time_axis.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace brenvix {
namespace {

// The rule behind the table: a length of zero or less covers nothing, a length up to kLimit is
// covered whole, and a longer one covers kLimit entries or as many as there are values, if that is
// more. So 2,000,000 with 5 values covers kLimit, and with kLimit + 1 values covers kLimit + 1.
TEST(TimeAxisCoverage, WholeUpToTheLimitThenAsFarAsTheValues) {
  constexpr std::size_t kLimit = kWholeWindowEntries;
  const struct {
    long long length;
    std::size_t values;
    std::size_t covered;
  } cases[] = {
      {200, 0, 200},
      {200, 5, 200},
      {10000, 10000, 10000},
      {static_cast<long long>(kLimit), 3, kLimit},
      {2'000'000, 0, kLimit},
      {2'000'000, 5, kLimit},
      {2'000'000, kLimit + 1, kLimit + 1},
      {2'000'000, 2'000'000, 2'000'000},
      {LLONG_MAX, 7, kLimit},
      {1, 1, 1},
      {0, 0, 0},
      {0, 3, 0},
      {-5, 3, 0},
      {LLONG_MIN, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(covered_entries(c.length, c.values), c.covered) << c.length << " / " << c.values;
  }
}

// The result is true when the positions were computed anew and false when the ones already there
// stay valid, even if their number changed.
TEST(TimeAxisCache, RebuiltForANewLengthModeOrFsAndExtendedForMoreCoverage) {
  TimeAxisCache cache;
  EXPECT_TRUE(refresh_time_axis(cache, 200, 200, /*use_time_axis=*/false, 0.0));
  ASSERT_EQ(cache.x_cache.size(), 200u);
  EXPECT_EQ(cache.x_cache.back(), 199.0);
  EXPECT_FALSE(refresh_time_axis(cache, 200, 200, false, 50.0)) << "Fs matters only on the time axis";
  EXPECT_TRUE(refresh_time_axis(cache, 200, 200, true, 50.0));
  EXPECT_DOUBLE_EQ(cache.x_cache.back(), 199.0 / 50.0);
  EXPECT_TRUE(refresh_time_axis(cache, 200, 200, true, 100.0));
  EXPECT_DOUBLE_EQ(cache.x_cache.back(), 1.99);

  // A long window: the positions grow with the coverage and are kept while only it changes.
  EXPECT_TRUE(refresh_time_axis(cache, 3'000'000, 10, true, 100.0));
  // The size follows the coverage of 10, not the window length of 3,000,000.
  EXPECT_EQ(cache.x_cache.size(), 10u);
  EXPECT_FALSE(refresh_time_axis(cache, 3'000'000, 25, true, 100.0));
  ASSERT_EQ(cache.x_cache.size(), 25u);
  // Compared exactly: added positions must come from index / Fs, as the first ones do, and not
  // from adding up 1 / Fs.
  for (std::size_t i = 0; i < 25; ++i) EXPECT_EQ(cache.x_cache[i], static_cast<double>(i) / 100.0) << i;
  EXPECT_FALSE(refresh_time_axis(cache, 3'000'000, 4, true, 100.0));
  EXPECT_EQ(cache.x_cache.size(), 4u);

  EXPECT_TRUE(refresh_time_axis(cache, 0, 0, true, 100.0));
  EXPECT_TRUE(cache.x_cache.empty());
}

// Computed from the window length alone: (200 - 1) / 50 = 3.98. An infinite Fs gives 199 / inf =
// 0.
TEST(TimeAxisRange, TheLastPositionIsTheWindowsWhateverIsCovered) {
  EXPECT_EQ(last_position(200, false, 50.0), 199.0);
  EXPECT_DOUBLE_EQ(last_position(200, true, 50.0), 3.98);
  EXPECT_EQ(last_position(2'000'000, false, 1.0), 1'999'999.0);
  EXPECT_EQ(last_position(LLONG_MAX, false, 1.0), static_cast<double>(LLONG_MAX - 1));
  EXPECT_EQ(last_position(1, true, 50.0), 0.0);
  EXPECT_EQ(last_position(200, true, INFINITY), 0.0);
}

// The old content of the output, 9.0 here, must not survive, and a coverage of 0 wins over the two
// values given.
TEST(TimeAxisWindow, ValuesThenNaNUpToTheCoverage) {
  std::vector<double> out = {9.0};
  fill_window(std::vector<double>{1.0, 2.0}, 4, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], 1.0);
  EXPECT_EQ(out[1], 2.0);
  EXPECT_TRUE(std::isnan(out[2]) && std::isnan(out[3]));
  fill_window(std::vector<double>{1.0, 2.0}, 0, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace brenvix
