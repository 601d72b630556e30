/*
 * Runs a bounded ring and a std::deque through the same pushes, drops, bound changes and clears,
 * and compares size, order and ends after each step. Pair applies an operation to both sides, fed
 * by a table of scripted cases and by a seeded random run. The remaining tests use the ring
 * directly. With shared_ptr elements they watch reference counts to see when a dropped element is
 * let go and what a lowered bound hands back; others cover building from a range and very large
 * bounds.
 */
#include "containers/bounded_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace brenvix {
namespace {

// The ring next to a plain reference driven by the same operations: a deque that drops from the
// front whenever it holds more than the bound.
struct Pair {
  explicit Pair(std::size_t bound) : ring(bound), bound(bound) {}
  void push(int v) {
    ring.push_back(v);
    reference.push_back(v);
    while (reference.size() > bound) reference.pop_front();
  }
  void pop() {
    // Dropping from an empty deque is undefined, so the step is skipped for both sides; a script
    // may therefore drop more than is held.
    if (reference.empty()) return;
    ring.pop_front();
    reference.pop_front();
  }
  void set_bound(std::size_t b) {
    ring.set_bound(b);
    bound = b;
    while (reference.size() > bound) reference.pop_front();
  }
  void clear() {
    ring.clear();
    reference.clear();
  }
  void expect_same(const std::string& where) const {
    ASSERT_EQ(ring.size(), reference.size()) << where;
    ASSERT_EQ(ring.empty(), reference.empty()) << where;
    // Indexing and iteration are checked separately, since each has to find its own way across the
    // wrap from the last slot to the first.
    for (std::size_t i = 0; i < reference.size(); ++i)
      ASSERT_EQ(ring[i], reference[i]) << where << " at " << i;
    ASSERT_EQ(std::vector<int>(ring.begin(), ring.end()),
              std::vector<int>(reference.begin(), reference.end()))
        << where;
    // front() and back() of an empty deque are undefined, so the ends are compared only when there
    // is an element.
    if (!reference.empty()) {
      ASSERT_EQ(ring.front(), reference.front()) << where;
      ASSERT_EQ(ring.back(), reference.back()) << where;
    }
  }
  BoundedRing<int> ring;
  std::deque<int> reference;
  std::size_t bound;
};

// One step of a scripted case: 'p' push n values, 'd' drop n oldest, 'b' set the bound to n,
// 'c' clear.
struct Step {
  char op;
  std::size_t n;
};
struct Case {
  const char* name;
  std::size_t bound;
  std::vector<Step> steps;
};

// Values count from 0. In "drop from a wrapped ring then refill", twelve pushes leave 7 to 11,
// three drops leave 10 and 11, two pushes add 12 and 13, four drops empty the ring, and nine
// pushes of 14 to 22 leave 18 to 22.
const Case kCases[] = {
    {"fills without reaching the bound", 10, {{'p', 7}}},
    {"wraps many times at a small bound", 3, {{'p', 100}}},
    {"bound zero keeps nothing", 0, {{'p', 5}, {'b', 0}, {'p', 2}}},
    {"bound one keeps the newest", 1, {{'p', 4}, {'d', 1}, {'p', 1}}},
    {"drop from a wrapped ring then refill", 5, {{'p', 12}, {'d', 3}, {'p', 2}, {'d', 4}, {'p', 9}}},
    {"lower the bound while wrapped", 8, {{'p', 21}, {'b', 3}, {'p', 2}}},
    {"raise the bound while full and wrapped", 4, {{'p', 10}, {'b', 9}, {'p', 7}}},
    {"raise the bound while partly filled", 50, {{'p', 17}, {'b', 1000}, {'p', 40}}},
    {"lower the bound below the size after growth", 1000, {{'p', 600}, {'b', 500}, {'p', 1}}},
    {"lower then raise keeps nothing dropped", 10, {{'p', 10}, {'b', 2}, {'b', 10}, {'p', 3}}},
    {"drop everything then push", 6, {{'p', 9}, {'d', 6}, {'p', 4}}},
    {"clear then reuse", 4, {{'p', 9}, {'c', 0}, {'p', 3}}},
    {"bound to zero and back", 5, {{'p', 7}, {'b', 0}, {'b', 5}, {'p', 6}}},
};

TEST(BoundedRing, ScriptedCasesMatchTheReference) {
  for (const Case& c : kCases) {
    Pair pair(c.bound);
    int next = 0;
    std::size_t step_no = 0;
    for (const Step& s : c.steps) {
      // For 'p' and 'd', n is a repeat count. For 'b' and 'c' the condition is always true, so
      // that {'b', 0} and {'c', 0} still run once; the break at the end of the body stops them
      // after that one pass.
      for (std::size_t i = 0; i < s.n || s.op == 'b' || s.op == 'c'; ++i) {
        if (s.op == 'p') pair.push(next++);
        if (s.op == 'd') pair.pop();
        if (s.op == 'b') pair.set_bound(s.n);
        if (s.op == 'c') pair.clear();
        if (s.op == 'b' || s.op == 'c') break;
      }
      pair.expect_same(std::string(c.name) + ", step " + std::to_string(++step_no));
    }
  }
}

TEST(BoundedRing, RandomOperationsMatchTheReference) {
  // The fixed seed gives the same operations on each run, so the round and operation in a failure
  // message can be reached again.
  std::mt19937 rng(12345);
  for (int round = 0; round < 200; ++round) {
    Pair pair(rng() % 40);
    int next = 0;
    for (int op = 0; op < 400; ++op) {
      // Of a hundred draws about 70 push, 15 drop, 14 change the bound and 1 clears. Pushes
      // prevail so that the ring is often full and wrapped when its bound moves.
      const unsigned r = rng() % 100;
      if (r < 70) {
        pair.push(next++);
      } else if (r < 85) {
        pair.pop();
      } else if (r < 99) {
        // Ranges over 0 to 39, as the starting bound does, so bounds rise, fall and reach zero
        // within a round.
        pair.set_bound(rng() % 40);
      } else {
        pair.clear();
      }
      pair.expect_same("round " + std::to_string(round) + ", operation " + std::to_string(op));
    }
  }
}

TEST(BoundedRing, KeepsTheNewestEntriesOfAHistory) {
  BoundedRing<std::string> h(3);
  for (const char* line : {"a\n", "b\n", "c\n", "d\n"}) h.push_back(line);
  EXPECT_EQ(std::vector<std::string>(h.begin(), h.end()), (std::vector<std::string>{"b\n", "c\n", "d\n"}));
  BoundedRing<std::string> none(0);
  none.push_back("x\n");
  EXPECT_TRUE(none.empty());
}

TEST(BoundedRing, ADroppedElementIsReleasedAtOnce) {
  auto shared = std::make_shared<int>(1);
  BoundedRing<std::shared_ptr<int>> ring(2);
  ring.push_back(shared);
  ring.push_back(std::make_shared<int>(2));
  ring.pop_front();
  // The one reference left is the local `shared`: pop_front must let go of the slot's copy at
  // once, not when the slot is next written.
  EXPECT_EQ(shared.use_count(), 1);
  ring.push_back(shared);  // now the newer of two
  ring.push_back(std::make_shared<int>(3));
  EXPECT_EQ(shared.use_count(), 2);
  ring.push_back(std::make_shared<int>(4));  // full: overwrites the slot of `shared`
  EXPECT_EQ(shared.use_count(), 1);
}

// A lowered bound hands back the storage it leaves, holding exactly the elements it dropped (the
// last references to them); a bound that drops nothing and covers every slot hands back nothing.
TEST(BoundedRing, ALoweredBoundHandsBackTheElementsItDrops) {
  // The cases are a partial drop, dropping everything, a ring that never filled, an unchanged
  // bound and a raised one. In the first, ten pushes under a bound of 6 leave 4 to 9; lowering to
  // 2 keeps 8 and 9 and hands back 4 to 7.
  const struct {
    std::size_t bound, pushed, lowered_to;
  } cases[] = {{6, 10, 2}, {6, 6, 0}, {8, 5, 3}, {6, 10, 6}, {6, 10, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bound) + "/" + std::to_string(c.pushed) + "/" +
                 std::to_string(c.lowered_to));
    BoundedRing<std::shared_ptr<int>> ring(c.bound);
    for (std::size_t i = 0; i < c.pushed; ++i) ring.push_back(std::make_shared<int>(static_cast<int>(i)));
    // Copies the numbers and not the pointers: a second reference held here would break the
    // use_count check on the dropped elements.
    std::vector<int> before;
    for (const auto& e : ring) before.push_back(*e);
    const std::vector<std::shared_ptr<int>> left = ring.set_bound_taking_dropped(c.lowered_to);

    const std::size_t kept = std::min(before.size(), c.lowered_to);
    std::vector<int> now;
    for (const auto& e : ring) now.push_back(*e);
    EXPECT_EQ(now, std::vector<int>(before.end() - static_cast<std::ptrdiff_t>(kept), before.end()));
    std::vector<int> dropped;
    for (const auto& e : left) {
      // The storage handed back may have slots with no dropped element in them; these read as
      // null.
      if (!e) continue;
      EXPECT_EQ(e.use_count(), 1);
      dropped.push_back(*e);
    }
    // The storage need not start with the oldest element once the ring has wrapped, so the order
    // is not tested. `before` is already ascending, and sorting makes the two comparable.
    std::sort(dropped.begin(), dropped.end());
    EXPECT_EQ(dropped, std::vector<int>(before.begin(), before.end() - static_cast<std::ptrdiff_t>(kept)));
  }
  BoundedRing<std::shared_ptr<int>> ring(4);
  ring.push_back(std::make_shared<int>(1));
  EXPECT_TRUE(ring.set_bound_taking_dropped(100).empty()) << "raised: the storage stays";
  EXPECT_EQ(ring.size(), 1U);
}

TEST(BoundedRing, BuildsFromARangeKeepingTheNewest) {
  const std::vector<int> values = {1, 2, 3, 4, 5};
  BoundedRing<int> ring(values.begin(), values.end(), 3);
  EXPECT_EQ(std::vector<int>(ring.begin(), ring.end()), (std::vector<int>{3, 4, 5}));
  // Subtracting iterators and adding an offset to one, as below, need random access, which a plain
  // forward walk would not show.
  EXPECT_EQ(ring.end() - ring.begin(), 3);
  EXPECT_EQ(*(ring.begin() + 2), 5);
}

TEST(BoundedRing, AHugeBoundCostsNothingUntilElementsArrive) {
  const struct {
    long long setting;
    // Braces accept LLONG_MAX here only if it fits, so the table compiles only where size_t can
    // hold that value.
    std::size_t bound;
  } cases[] = {{-5, 0}, {LLONG_MIN, 0}, {0, 0}, {20'000'000, 20'000'000}, {LLONG_MAX, LLONG_MAX}};
  for (const auto& c : cases) {
    EXPECT_EQ(ring_bound(c.setting), c.bound) << c.setting;
    BoundedRing<std::string> ring(ring_bound(c.setting));  // would throw if it reserved the bound
    for (int i = 0; i < 3; ++i) ring.push_back(std::to_string(i));
    // Negative settings become a bound of 0 and keep none of the three strings; 20'000'000 keeps
    // all three.
    EXPECT_EQ(ring.size(), std::min<std::size_t>(3, c.bound)) << c.setting;
  }
}

}  // namespace
}  // namespace brenvix
