// The queue between the reader and the window: lines come out whole and in order, however the
// takes fall between the appends, and a clear drops what was queued.
#include "acquisition/line_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brenvix {
namespace {

std::vector<std::string> lines_of(const LineBatch& batch) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < batch.size(); ++i) lines.emplace_back(batch.line(i));
  return lines;
}

TEST(LineQueue, TakesEveryLineInOrderAndLeavesItEmpty) {
  LineQueue queue;
  LineBatch first;
  first.add_line("1,2\n");
  first.add_line("");
  first.add_line("piece");
  LineBatch second;
  second.add_decoded("a\nb\nc");
  queue.append(first);
  queue.append(second);
  EXPECT_EQ(queue.size(), 6u);
  EXPECT_EQ(lines_of(queue.take_all()), (std::vector<std::string>{"1,2\n", "", "piece", "a\n", "b\n", "c"}));
  EXPECT_EQ(queue.size(), 0u);
  EXPECT_TRUE(queue.take_all().empty());
  queue.append(first);
  queue.clear();
  EXPECT_EQ(queue.size(), 0u);
  queue.append(second);
  EXPECT_EQ(lines_of(queue.take_all()), (std::vector<std::string>{"a\n", "b\n", "c"}));
}

// A batch given back lends its storage to the appends after the next take, lines intact; one
// larger than the kept bound is refused and stays with its owner.
TEST(LineQueue, RecycledStorageIsFilledAgainAndALargeBatchIsNotKept) {
  LineQueue queue;
  LineBatch lines;
  for (int i = 0; i < 1000; ++i) lines.add_line(std::to_string(i) + ",1\n");
  queue.append(lines);
  LineBatch taken = queue.take_all();
  const std::size_t capacity = taken.capacity_bytes();
  ASSERT_TRUE(queue.recycle(taken));
  EXPECT_TRUE(taken.empty());
  queue.append(lines);  // fills the queue's storage
  LineBatch first = queue.take_all();
  EXPECT_EQ(lines_of(first), lines_of(lines));
  EXPECT_TRUE(queue.recycle(first));
  queue.append(lines);
  const LineBatch again = queue.take_all();  // the recycled storage, filled once more
  EXPECT_EQ(lines_of(again), lines_of(lines));
  EXPECT_GE(again.capacity_bytes(), capacity) << "the storage given back is used again";

  LineBatch large;
  large.add_line(std::string(LineQueue::KEPT_BATCH_BYTES + 1, 'x'));
  EXPECT_FALSE(queue.recycle(large));
  EXPECT_EQ(large.size(), 1u) << "a refused batch stays as it was";
}

// One thread appends while another takes: every line arrives once, whole and in order.
TEST(LineQueue, TakenWhileTheReaderAppends) {
  constexpr int kBatches = 2000;
  constexpr int kLinesPerBatch = 7;
  LineQueue queue;
  std::thread reader([&] {
    LineBatch batch;
    int next = 0;
    for (int b = 0; b < kBatches; ++b) {
      for (int i = 0; i < kLinesPerBatch; ++i) batch.add_line(std::to_string(next++) + ",1\n");
      queue.append(batch);
      batch.clear();
    }
  });
  std::vector<std::string> taken;
  while (taken.size() < static_cast<std::size_t>(kBatches * kLinesPerBatch)) {
    const LineBatch batch = queue.take_all();
    for (std::size_t i = 0; i < batch.size(); ++i) taken.emplace_back(batch.line(i));
    if (batch.empty()) std::this_thread::yield();
  }
  reader.join();
  ASSERT_EQ(taken.size(), static_cast<std::size_t>(kBatches * kLinesPerBatch));
  for (std::size_t i = 0; i < taken.size(); ++i) ASSERT_EQ(taken[i], std::to_string(i) + ",1\n") << i;
  EXPECT_EQ(queue.size(), 0u);
}

// The reader queues to both queues while the window takes both at once, as a column change does:
// each take holds the same lines in both, and every line arrives once, in order.
TEST(LineQueue, BothQueuesTakenAtOnceHoldTheSameLines) {
  constexpr std::size_t kBatches = 3000;
  LineQueue text, plot;
  std::mutex pair_lock;
  std::thread reader([&] {
    LineBatch batch;
    for (std::size_t b = 0; b < kBatches; ++b) {
      batch.add_line(std::to_string(b) + "\n");
      append_to_both(pair_lock, text, plot, batch);
      batch.clear();
    }
  });
  std::vector<std::string> lines;
  while (lines.size() < kBatches) {
    const auto [text_batch, plot_batch] = take_both(pair_lock, text, plot);
    ASSERT_EQ(text_batch.size(), plot_batch.size()) << "a line in one take and not the other";
    for (std::size_t i = 0; i < text_batch.size(); ++i) {
      ASSERT_EQ(text_batch.line(i), plot_batch.line(i));
      lines.emplace_back(text_batch.line(i));
    }
    if (text_batch.empty()) std::this_thread::yield();
  }
  reader.join();
  for (std::size_t b = 0; b < kBatches; ++b) ASSERT_EQ(lines[b], std::to_string(b) + "\n");
}

// Neither the reader's append to both queues nor a take of both gets past the pair lock: while
// another holder keeps it, neither finishes (however long it is given), and both do once it goes.
TEST(LineQueue, AppendsToBothAndTakesOfBothWaitForThePairLock) {
  LineQueue text, plot;
  std::mutex pair_lock;
  LineBatch batch;
  batch.add_line("1\n");
  std::unique_lock held(pair_lock);
  auto append = std::async(std::launch::async, [&] { append_to_both(pair_lock, text, plot, batch); });
  auto take = std::async(std::launch::async, [&] { return take_both(pair_lock, text, plot); });
  EXPECT_EQ(append.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  EXPECT_EQ(take.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  EXPECT_EQ(text.size() + plot.size(), 0u);
  held.unlock();
  append.get();
  const auto [text_batch, plot_batch] = take.get();
  EXPECT_EQ(text_batch.size(), plot_batch.size());
}

}  // namespace
}  // namespace brenvix
