/*
 * Drives a ring made of fixed-size blocks and a std::deque through the same operations and
 * compares the two after each step. Pair holds both, together with the snapshots taken and a copy
 * of the deque from the same moment, so a later push, new bound or clear that altered an older
 * snapshot is noticed. Blocks handed back by the ring are searched for elements it still holds.
 * Scripted steps aim at block edges and a seeded random run mixes the operations; the last two
 * tests use a ring directly.
 */
#include "containers/block_ring.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

namespace brenvix {
namespace {

// Blocks of four elements, so that every case crosses block edges many times.
using Ring = BlockRing<int, 4>;

// The ring next to a deque that drops from the front whenever it holds more than the bound, and
// every snapshot taken along the way next to a copy of the deque at that moment.
struct Pair {
  // In the initialisers `bound` means the parameter, so ring, which is declared before the member
  // bound, is not built from an unset value.
  explicit Pair(std::size_t bound) : ring(bound), bound(bound) {}
  void push(int v) {
    ring.push_back(v);
    reference.push_back(v);
    if (bound == 0) reference.clear();
    trim();
  }
  void set_bound(std::size_t b) {
    // The ring has already taken the new bound when the blocks are searched, so held() compares
    // with the new front and back.
    dropped_elements(ring.set_bound(b));
    bound = b;
    trim();
  }
  void clear() {
    dropped_elements(ring.clear());
    reference.clear();
  }
  void snapshot() {
    snapshots.emplace_back(ring.snapshot(), std::vector<int>(reference.begin(), reference.end()));
  }
  void trim() {
    while (reference.size() > bound) reference.pop_front();
  }
  // A dropped block holds no element the ring still reaches (the values held are consecutive).
  void dropped_elements(const Ring::Dropped& dropped) {
    for (const auto& block : dropped) {
      for (std::size_t k = 0; k < Ring::kBlockSize; ++k) {
        // Zero marks a cell to skip; it is never a pushed value, as the tests that use Pair count
        // from 1.
        if (block->cells[k] != 0 && held(block->cells[k])) ++live_in_dropped;
      }
    }
  }
  // A range check is enough because the values pushed are consecutive. After 40 pushes and a bound
  // of 8 the ring holds 33 to 40, so a dropped block with 29 to 32 counts nothing. The empty test
  // comes first because front() and back() need an element.
  bool held(int v) const { return !ring.empty() && v >= ring.front() && v <= ring.back(); }

  // A failed ASSERT returns from this function only; the calling loop goes on to its next step.
  void expect_same(const std::string& where) const {
    ASSERT_EQ(ring.size(), reference.size()) << where;
    ASSERT_EQ(ring.empty(), reference.empty()) << where;
    ASSERT_EQ(std::vector<int>(ring.begin(), ring.end()),
              std::vector<int>(reference.begin(), reference.end()))
        << where;
    for (std::size_t i = 0; i < reference.size(); ++i)
      ASSERT_EQ(ring[i], reference[i]) << where << " at " << i;
    EXPECT_EQ(live_in_dropped, 0u) << where;
    for (std::size_t s = 0; s < snapshots.size(); ++s) {
      const auto& [view, seen] = snapshots[s];
      ASSERT_EQ(std::vector<int>(view.begin(), view.end()), seen) << where << ", snapshot " << s;
      ASSERT_EQ(view.size(), seen.size()) << where << ", snapshot " << s;
    }
  }

  Ring ring;
  std::deque<int> reference;
  std::size_t bound;
  // Never reset, so once a live element is found in a dropped block, every later comparison of
  // this Pair fails too.
  std::size_t live_in_dropped = 0;
  std::vector<std::pair<Ring::Snapshot, std::vector<int>>> snapshots;
};

// One step of a scripted case: 'p' push n values, 'b' set the bound to n, 'c' clear, 's' take a
// snapshot.
struct Step {
  char op;
  // Ignored for 's' and 'c', which are written with 0.
  std::size_t n;
};
struct Case {
  const char* name;
  std::size_t bound;
  std::vector<Step> steps;
};

// For example, "lower the bound by many blocks" pushes 1 to 37, keeps 35, 36 and 37 under the
// bound of 3, and after two more pushes holds 37, 38 and 39, while the snapshot must still read 1
// to 37.
const Case kCases[] = {
    {"fills part of one block", 10, {{'s', 0}, {'p', 3}, {'s', 0}}},
    {"wraps many times at a bound below a block", 3, {{'p', 5}, {'s', 0}, {'p', 100}}},
    {"bound zero keeps nothing", 0, {{'p', 5}, {'s', 0}, {'b', 0}, {'p', 2}}},
    {"bound of exactly one block", 4, {{'p', 4}, {'s', 0}, {'p', 1}, {'s', 0}, {'p', 7}}},
    {"snapshot of a part-filled newest block, then appends into it", 9, {{'p', 6}, {'s', 0}, {'p', 20}}},
    {"lower the bound by many blocks", 40, {{'p', 37}, {'s', 0}, {'b', 3}, {'p', 2}}},
    {"lower the bound to a block edge", 40, {{'p', 40}, {'b', 8}, {'s', 0}, {'p', 5}}},
    {"raise the bound after lowering it", 10, {{'p', 10}, {'b', 2}, {'b', 10}, {'p', 13}}},
    {"clear with snapshots held, then refill", 12, {{'p', 30}, {'s', 0}, {'c', 0}, {'s', 0}, {'p', 9}}},
};

class BlockRingCase : public testing::TestWithParam<Case> {};

TEST_P(BlockRingCase, HoldsTheNewestBoundElementsAndSnapshotsNeverChange) {
  const Case& c = GetParam();
  Pair pair(c.bound);
  int next = 1;
  for (std::size_t s = 0; s < c.steps.size(); ++s) {
    const Step step = c.steps[s];
    if (step.op == 'p') {
      for (std::size_t k = 0; k < step.n; ++k) pair.push(next++);
    } else if (step.op == 'b') {
      pair.set_bound(step.n);
    } else if (step.op == 'c') {
      pair.clear();
    } else {
      pair.snapshot();
    }
    pair.expect_same(std::string(c.name) + ", step " + std::to_string(s));
  }
}

INSTANTIATE_TEST_SUITE_P(Scripted, BlockRingCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the index is used and not the case's name, which has
                           // blanks.
                           return "case" + std::to_string(info.index);
                         });

TEST(BlockRingTest, RandomOperationsMatchTheDeque) {
  std::mt19937 random(7);
  Pair pair(10);
  int next = 1;
  for (int step = 0; step < 4000; ++step) {
    const unsigned op = random() % 100;
    if (op < 85) {
      pair.push(next++);
    } else if (op < 93) {
      pair.snapshot();
    } else if (op < 98) {
      pair.set_bound(random() % 30);
    } else {
      pair.clear();
    }
    // Each comparison reads back all snapshots kept, so their number is capped to bound the work
    // per step. Erasing the oldest also releases a snapshot while the ring is in use.
    if (pair.snapshots.size() > 20) pair.snapshots.erase(pair.snapshots.begin());
    pair.expect_same("step " + std::to_string(step));
  }
}

TEST(BlockRingTest, ClearAndALowerBoundHandBackTheBlocksTheyEmpty) {
  Ring ring(100);
  for (int i = 0; i < 42; ++i) ring.push_back(i);  // 11 blocks, the last one part-filled
  EXPECT_EQ(ring.set_bound(5).size(), 9u);         // 37 dropped: the nine blocks below element 37
  EXPECT_EQ(ring.front(), 37);
  EXPECT_TRUE(ring.set_bound(50).empty());
  // Elements 37 to 41 are left, in the blocks with indices 37 / 4 = 9 and 41 / 4 = 10, hence two
  // blocks.
  EXPECT_EQ(ring.clear().size(), 2u);
  EXPECT_TRUE(ring.clear().empty());
  ring.push_back(1);
  EXPECT_EQ(ring.size(), 1u);
}

TEST(BlockRingTest, AStringLeftInASnapshotOutlivesTheRing) {
  BlockRing<std::string> ring(2);
  ring.push_back(std::string(100, 'a'));
  const BlockRing<std::string>::Snapshot kept = ring.snapshot();
  ring.push_back("b");
  // The third push passes the bound of 2 and evicts the long string; after the clear and the
  // assignment below, the snapshot alone keeps it alive.
  ring.push_back("c");
  (void)ring.clear();
  ring = BlockRing<std::string>(2);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept.front(), std::string(100, 'a'));
}

}  // namespace
}  // namespace brenvix
