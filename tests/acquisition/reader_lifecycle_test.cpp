// Connect and disconnect cycles as the application runs them, and the reader thread handle.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/reader_thread.h"
#include "tests/acquisition/reader_rig.h"

namespace brenvix {
namespace {

using std::chrono::milliseconds;

TEST(ReaderLifecycle, EveryCycleHasExactlyOneReaderAndLosesNoLine) {
  test::ReaderRig rig;
  std::atomic<int> live_readers{0};
  std::atomic<bool> overlap{false};
  std::vector<std::string> received;
  constexpr int kCycles = 200;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    // The connect order: open the new port, wait for the reader still ending, clear the flag, start.
    rig.serial_port.set(SerialPort::open(rig.device.path(), 115200));
    rig.thread.wait();
    rig.stop_event.clear();
    rig.thread.start([&] {
      if (live_readers.fetch_add(1) != 0) overlap = true;
      run_reader(rig.stop_event, rig.serial_port, rig.targets());
      // A reader slow to end: a connect that did not wait for it would overlap it here.
      std::this_thread::sleep_for(milliseconds(1));
      live_readers.fetch_sub(1);
    });
    rig.device.write("cycle " + std::to_string(cycle) + "\n");
    ASSERT_TRUE(rig.wait_for_text(1)) << "cycle " << cycle;
    for (std::string& line : rig.take_text()) received.push_back(std::move(line));
    // The disconnect order: flag, close, drop the port; the reader is not waited for here.
    rig.disconnect();
  }
  rig.thread.wait();
  EXPECT_FALSE(overlap) << "two readers ran at once";
  EXPECT_EQ(live_readers, 0);
  std::vector<std::string> expected;
  for (int cycle = 0; cycle < kCycles; ++cycle) expected.push_back("cycle " + std::to_string(cycle) + "\n");
  EXPECT_EQ(received, expected);
  EXPECT_EQ(rig.take_plot(), expected);
}

// Holds back whoever passes it until it is opened; shared, it outlives a detached thread.
class Gate {
 public:
  void pass() {
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [this] { return open_; });
  }
  // Waits until the gate is open; false when `limit` passed first.
  bool wait_open(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return opened_.wait_for(lock, limit, [this] { return open_; });
  }
  void open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

TEST(ReaderThread, NothingStartedCountsAsEnded) {
  ReaderThread thread;
  EXPECT_FALSE(thread.running());
  EXPECT_TRUE(thread.wait_for(milliseconds(0)));
  thread.wait();
}

TEST(ReaderThread, WaitForGivesUpOnARunningThreadAndSucceedsOnceItEnds) {
  auto gate = std::make_shared<Gate>();
  ReaderThread thread;
  thread.start([gate] { gate->pass(); });
  EXPECT_TRUE(thread.running());
  EXPECT_FALSE(thread.wait_for(milliseconds(30)));
  EXPECT_TRUE(thread.running()) << "a thread is left running after the time-out";
  gate->open();
  EXPECT_TRUE(thread.wait_for(milliseconds(5000)));
  EXPECT_FALSE(thread.running());
}

TEST(ReaderThread, AnEndedThreadIsReplacedAndARunningOneIsNot) {
  auto gate = std::make_shared<Gate>();
  std::atomic<int> runs{0};
  ReaderThread thread;
  thread.start([&runs] { ++runs; });
  thread.wait();
  thread.start([&runs, gate] {
    ++runs;
    gate->pass();
  });
  EXPECT_THROW(thread.start([] {}), std::logic_error);
  gate->open();
  thread.wait();
  EXPECT_EQ(runs, 2);
}

TEST(ReaderThread, AnExceptionEndsTheThreadQuietly) {
  ReaderThread thread;
  thread.start([] { throw std::runtime_error("device gone"); });
  thread.wait();
  EXPECT_FALSE(thread.running());
}

TEST(ReaderThread, DestroyingTheHandleOfARunningThreadLeavesItRunning) {
  auto gate = std::make_shared<Gate>();
  auto finished = std::make_shared<Gate>();
  {
    ReaderThread thread;
    thread.start([gate, finished] {
      gate->pass();
      finished->open();
    });
  }  // would call std::terminate if the thread were still joinable
  gate->open();
  EXPECT_TRUE(finished->wait_open(milliseconds(5000))) << "the detached thread runs on to its end";
}

}  // namespace
}  // namespace brenvix
