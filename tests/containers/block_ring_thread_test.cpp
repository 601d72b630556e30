// A snapshot read on another thread while the ring's owner appends, evicts, rebounds and clears:
// every snapshot reads back exactly what the ring held when it was taken, for a ring of strings
// and for a ring of lines kept in shared chunks. Run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "containers/block_ring.h"
#include "containers/text_ring.h"

namespace brenvix {
namespace {

constexpr std::size_t kChunk = 256;

// The line numbered `n`: empty, short, long enough to live on the heap, or longer than a chunk,
// by its number; its bytes tell the number, so that a read of a freed or half-written line shows.
std::string entry(long long n) {
  if (n % 13 == 0) return {};
  const std::size_t length = n % 29 == 1 ? kChunk + 40 + n % 300 : 3 + (n * 7919) % 90;
  std::string line = "entry " + std::to_string(n) + " ";
  line.resize(length, static_cast<char>('a' + n % 26));
  return line.substr(0, length);
}

template <class Ring>
struct Handover {
  std::mutex lock;
  // Guarded by lock; the reader takes it away. The number of the snapshot's first line with it.
  std::optional<std::pair<long long, typename Ring::Snapshot>> latest;
};

template <class Ring>
class BlockRingThreadTest : public testing::Test {};

using Rings = testing::Types<BlockRing<std::string, 64>, TextRing<64, kChunk>>;
struct RingName {
  template <class Ring>
  static std::string GetName(int index) {
    return index == 0 ? "Strings" : "LinesInChunks";
  }
};
TYPED_TEST_SUITE(BlockRingThreadTest, Rings, RingName);

TYPED_TEST(BlockRingThreadTest, SnapshotsReadOnAnotherThreadKeepWhatTheyHeld) {
  using Ring = TypeParam;
  Ring ring(1000);
  Handover<Ring> handover;
  std::atomic<bool> done{false};
  std::atomic<long long> checked{0};
  std::atomic<long long> wrong{0};
  std::thread reader([&] {
    while (true) {
      std::optional<std::pair<long long, typename Ring::Snapshot>> taken;
      {
        std::lock_guard lock(handover.lock);
        taken.swap(handover.latest);
      }
      if (!taken) {
        if (done) return;
        std::this_thread::yield();
        continue;
      }
      const auto& [first, snapshot] = *taken;
      for (std::size_t i = 0; i < snapshot.size(); ++i) {
        if (std::string_view(snapshot[i]) != entry(first + static_cast<long long>(i))) ++wrong;
      }
      ++checked;
    }
  });
  long long next = 0;
  for (int round = 0; round < 200; ++round) {
    for (int k = 0; k < 700; ++k) ring.push_back(entry(next++));
    {
      std::lock_guard lock(handover.lock);
      handover.latest.emplace(next - static_cast<long long>(ring.size()), ring.snapshot());
    }
    if (round % 17 == 16) (void)ring.clear();
    if (round % 5 == 4) (void)ring.set_bound(round % 2 == 0 ? 90 : 2000);
  }
  done = true;
  reader.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace brenvix
