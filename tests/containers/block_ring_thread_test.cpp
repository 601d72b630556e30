// A snapshot read on another thread while the ring's owner appends, evicts, rebounds and clears:
// every snapshot reads back exactly what the ring held when it was taken. Run under
// ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "containers/block_ring.h"

namespace brenvix {
namespace {

using Ring = BlockRing<std::string, 64>;

// Long enough to live on the heap, so that a read of a freed or half-written entry shows.
std::string entry(long long n) {
  return "entry number " + std::to_string(n) + " of the history, padded past the small size";
}

struct Handover {
  std::mutex lock;
  std::optional<Ring::Snapshot> latest;  // guarded by lock; the reader takes it away
};

TEST(BlockRingThreadTest, SnapshotsReadOnAnotherThreadKeepWhatTheyHeld) {
  Ring ring(1000);
  Handover handover;
  std::atomic<bool> done{false};
  std::atomic<long long> checked{0};
  std::atomic<long long> wrong{0};
  std::thread reader([&] {
    while (true) {
      std::optional<Ring::Snapshot> snapshot;
      {
        std::lock_guard lock(handover.lock);
        snapshot.swap(handover.latest);
      }
      if (!snapshot) {
        if (done) return;
        std::this_thread::yield();
        continue;
      }
      // The entries are consecutive numbers; the first one tells what the others must be.
      if (snapshot->empty()) continue;
      const long long first = std::stoll(snapshot->front().substr(13));
      for (std::size_t i = 0; i < snapshot->size(); ++i) {
        if ((*snapshot)[i] != entry(first + static_cast<long long>(i))) ++wrong;
      }
      ++checked;
    }
  });
  long long next = 0;
  for (int round = 0; round < 200; ++round) {
    for (int k = 0; k < 700; ++k) ring.push_back(entry(next++));
    {
      std::lock_guard lock(handover.lock);
      handover.latest = ring.snapshot();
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
