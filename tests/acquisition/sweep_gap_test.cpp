// The blanked gap at the sweep's write position.
#include "acquisition/sweep_gap.h"

#include <gtest/gtest.h>

#include <ostream>

namespace brenvix {

void PrintTo(const IndexRange& range, std::ostream* out) {
  *out << "[" << range.begin << ", " << range.end << ")";
}

namespace {

TEST(SweepGap, SizeForEveryPlotSamplesChoice) {
  const struct {
    std::size_t window;
    std::size_t gap;
  } cases[] = {{1, 3},    {100, 3},   {149, 3},   {200, 4},    {333, 6},
               {500, 10}, {1000, 20}, {2000, 40}, {5000, 100}, {10000, 200}};
  for (const auto& c : cases) EXPECT_EQ(sweep_gap_size(c.window), c.gap) << "window " << c.window;
}

TEST(SweepGap, RangesToBlank) {
  const struct {
    std::size_t position;
    std::size_t window;
    IndexRange first;
    IndexRange second;
  } cases[] = {
      {10, 200, {10, 14}, {}},           // inside the window
      {0, 200, {0, 4}, {}},              // between a crossing and the sweep's first row
      {196, 200, {196, 200}, {0, 0}},    // ends exactly at the window's end: wraps to nothing
      {198, 200, {198, 200}, {0, 2}},    // wraps: 198, 199, 0, 1
      {200, 200, {200, 200}, {0, 4}},    // the last row of a sweep: the window's start
      {501, 200, {200, 200}, {0, 105}},  // past the end (Plot Samples lowered): only the wrap
      {0, 2, {0, 1}, {}},                // a gap longer than the window
      {1, 2, {1, 2}, {0, 0}},
  };
  for (const auto& c : cases) {
    const auto gap = sweep_gap(c.position, c.window);
    EXPECT_EQ(gap[0], c.first) << "position " << c.position << " of " << c.window;
    EXPECT_EQ(gap[1], c.second) << "position " << c.position << " of " << c.window;
  }
}

TEST(SweepGap, NothingForAnEmptyWindow) {
  const auto gap = sweep_gap(5, 0);
  EXPECT_TRUE(gap[0].empty());
  EXPECT_TRUE(gap[1].empty());
}

}  // namespace
}  // namespace brenvix
