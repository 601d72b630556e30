// The buffer that grows at both ends against a deque, through random pushes at either end, drops
// from the front and room made in front, with sizes that make it move its values many times.
#include "containers/two_ended_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <span>
#include <vector>

namespace brenvix {
namespace {

TEST(TwoEndedBuffer, HoldsWhatADequeHoldsThroughRandomChanges) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    TwoEndedBuffer<long> buffer;
    std::deque<long> model;
    long next = 0;
    for (int step = 0; step < 3000; ++step) {
      const int op = pick(0, 99);
      const int n = pick(1, 3000);
      if (op < 40) {
        for (int k = 0; k < n; ++k) buffer.push_back(next), model.push_back(next++);
      } else if (op < 65) {
        for (int k = 0; k < n; ++k) buffer.push_front(next), model.push_front(next++);
      } else if (op < 90) {
        for (int k = 0; k < n && !model.empty(); ++k) buffer.pop_front(), model.pop_front();
      } else if (op < 97) {
        buffer.reserve_front(static_cast<std::size_t>(n));
      } else {
        buffer.clear();
        model.clear();
      }
      ASSERT_EQ(buffer.size(), model.size()) << "seed " << seed << " step " << step;
      const std::span<const long> view = buffer.view();
      ASSERT_TRUE(std::equal(view.begin(), view.end(), model.begin(), model.end()))
          << "seed " << seed << " step " << step;
    }
  }
}

}  // namespace
}  // namespace brenvix
