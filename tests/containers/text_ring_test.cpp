#include "containers/text_ring.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace brenvix {
namespace {

// Blocks of four lines and chunks of 32 bytes, so that lines cross block edges and fill chunks
// all the time, and a line of 33 bytes already needs a chunk of its own.
constexpr std::size_t kChunk = 32;
using Ring = TextRing<4, kChunk>;

std::vector<std::string> copied(const auto& lines) {
  std::vector<std::string> out;
  for (const std::string_view line : lines) out.emplace_back(line);
  return out;
}

// A line of `length` bytes that tells its number `n`, so that a line read from the wrong place
// shows.
std::string numbered_line(long long n, std::size_t length) {
  std::string line = std::to_string(n) + ":";
  line.resize(length, static_cast<char>('a' + n % 26));
  return line.substr(0, length);
}

// The ring next to a deque of strings, and every snapshot taken along the way next to a copy of
// the deque at that moment. Dropped blocks are released at once, so that a snapshot is the only
// thing left holding the chunks it reads.
struct TextPair {
  explicit TextPair(std::size_t bound) : ring(bound), bound(bound) {}
  void push(const std::string& line) {
    ring.push_back(line);
    reference.push_back(line);
    if (bound == 0) reference.clear();
    trim();
  }
  void set_bound(std::size_t b) {
    (void)ring.set_bound(b);
    bound = b;
    trim();
  }
  void clear() {
    (void)ring.clear();
    reference.clear();
  }
  void snapshot() { snapshots.emplace_back(ring.snapshot(), copied(reference)); }
  void trim() {
    while (reference.size() > bound) reference.pop_front();
  }
  void expect_same(const std::string& where) const {
    ASSERT_EQ(ring.size(), reference.size()) << where;
    ASSERT_EQ(copied(ring), copied(reference)) << where;
    for (std::size_t i = 0; i < reference.size(); ++i)
      ASSERT_EQ(ring[i], reference[i]) << where << " at " << i;
    for (std::size_t s = 0; s < snapshots.size(); ++s) {
      const auto& [view, seen] = snapshots[s];
      ASSERT_EQ(copied(view), seen) << where << ", snapshot " << s;
    }
  }

  Ring ring;
  std::deque<std::string> reference;
  std::size_t bound;
  std::vector<std::pair<Ring::Snapshot, std::vector<std::string>>> snapshots;
};

TEST(TextRingTest, RandomOperationsMatchTheDeque) {
  std::mt19937 random(11);
  TextPair pair(10);
  long long next = 0;
  for (int step = 0; step < 6000; ++step) {
    const unsigned op = random() % 100;
    if (op < 85) {
      // Empty lines, short ones, ones that just fit or just miss a chunk, and longer ones.
      const std::size_t lengths[] = {0, 1, 5, 17, kChunk - 1, kChunk, kChunk + 1, 3 * kChunk};
      pair.push(numbered_line(next++, lengths[random() % std::size(lengths)]));
    } else if (op < 93) {
      pair.snapshot();
    } else if (op < 98) {
      pair.set_bound(random() % 30);
    } else {
      pair.clear();
    }
    if (pair.snapshots.size() > 20) pair.snapshots.erase(pair.snapshots.begin());
    pair.expect_same("step " + std::to_string(step));
  }
}

TEST(TextRingTest, ShortLinesShareAChunkAndALongLineGetsOneOfItsOwn) {
  Ring ring(100);
  ring.push_back("abc");
  ring.push_back("");
  ring.push_back("defg");
  ring.push_back("hi");  // the fourth line; the fifth starts a new block in the same chunk
  ring.push_back("jkl");
  const std::string long_line(kChunk + 1, 'x');
  ring.push_back(long_line);
  ring.push_back("mn");
  // Lines that fit follow one another in the same bytes, across the block edge and around the
  // long line.
  EXPECT_EQ(ring[2].data(), ring[0].data() + 3);
  EXPECT_EQ(ring[3].data(), ring[2].data() + 4);
  EXPECT_EQ(ring[4].data(), ring[3].data() + 2);
  EXPECT_EQ(ring[6].data(), ring[4].data() + 3);
  EXPECT_EQ(ring[5], long_line);
  EXPECT_TRUE(ring[1].empty());
  // 3 + 4 + 2 + 3 + 2 bytes used of 32: 18 more fit, 19 do not.
  ring.push_back(std::string(18, 'y'));
  EXPECT_EQ(ring[7].data(), ring[6].data() + 2);
  ring.push_back(std::string(1, 'z'));
  EXPECT_NE(ring[8].data(), ring[7].data() + 18);
  EXPECT_EQ(copied(ring), (std::vector<std::string>{"abc", "", "defg", "hi", "jkl", long_line, "mn",
                                                    std::string(18, 'y'), "z"}));
}

TEST(TextRingTest, ASnapshotKeepsItsLinesAfterTheRingDroppedTheirBlocksAndChunks) {
  Ring ring(3);
  for (long long n = 0; n < 3; ++n) ring.push_back(numbered_line(n, 20));
  const Ring::Snapshot kept = ring.snapshot();
  // The next block starts in the chunk the kept lines lie in; clearing drops every block.
  for (long long n = 3; n < 9; ++n) ring.push_back(numbered_line(n, 20));
  (void)ring.clear();
  ring = Ring(3);
  ring.push_back(std::string(kChunk, 'q'));  // fresh memory to reuse what was freed, if it were
  EXPECT_EQ(copied(kept),
            (std::vector<std::string>{numbered_line(0, 20), numbered_line(1, 20), numbered_line(2, 20)}));
}

}  // namespace
}  // namespace brenvix
