// The analysis worker: jobs run in the order handed in, a newer job of a slot replaces the one
// still waiting, and stopping drops what waits and ends a running job at its next check. Every
// interleaving is fixed by a job that holds the worker until the test lets it go.
#include "analysis/analysis_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "analysis/decomposition_rows.h"
#include "tests/signals.h"

namespace brenvix {
namespace {

// A job that blocks the worker until `release`, after saying that it has started.
class Gate {
 public:
  AnalysisWorker::Job job() {
    return [this](std::stop_token) {
      std::unique_lock lock(mutex_);
      entered_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
    };
  }
  void wait_until_entered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return entered_; });
  }
  void release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool released_ = false;
};

// Records the names of the jobs that ran, in order; only the worker appends, and the test reads
// after wait_idle.
struct Log {
  std::mutex mutex;
  std::vector<std::string> ran;
  AnalysisWorker::Job job(std::string name) {
    return [this, name](std::stop_token) {
      const std::lock_guard lock(mutex);
      ran.push_back(name);
    };
  }
};

TEST(AnalysisWorkerTest, RunsJobsInOrderAndOnlyTheNewestWaitingJobOfASlot) {
  AnalysisWorker worker(3);
  Gate gate;
  Log log;
  worker.submit(0, gate.job());
  gate.wait_until_entered();
  worker.submit(1, log.job("wavelet 1"));
  worker.submit(2, log.job("emd 1"));
  worker.submit(1, log.job("wavelet 2"));  // replaces "wavelet 1", keeps its place
  worker.submit(0, log.job("fft 1"));
  EXPECT_TRUE(worker.busy());
  gate.release();
  worker.wait_idle();
  EXPECT_FALSE(worker.busy());
  EXPECT_EQ(log.ran, (std::vector<std::string>{"wavelet 2", "emd 1", "fft 1"}));
}

TEST(AnalysisWorkerTest, AFailingJobEndsOnlyItself) {
  AnalysisWorker worker(1);
  Log log;
  worker.submit(0, [](std::stop_token) { throw std::runtime_error("refused"); });
  worker.wait_idle();
  worker.submit(0, log.job("next"));
  worker.wait_idle();
  EXPECT_EQ(log.ran, (std::vector<std::string>{"next"}));
}

TEST(AnalysisWorkerTest, DropWaitingKeepsTheRunningJob) {
  AnalysisWorker worker(2);
  Gate gate;
  Log log;
  worker.submit(0, [&](std::stop_token stop) {
    gate.job()(stop);
    log.job("running")(stop);
  });
  gate.wait_until_entered();
  worker.submit(1, log.job("waiting"));
  worker.drop_waiting();
  gate.release();
  worker.wait_idle();
  EXPECT_EQ(log.ran, (std::vector<std::string>{"running"}));
}

// Stopping while a long decomposition runs: the job sees the request, the decomposition ends at
// its next sifting step, and nothing handed in later runs.
TEST(AnalysisWorkerTest, StopEndsARunningDecompositionAndRefusesNewJobs) {
  AnalysisWorker worker(1);
  std::atomic<bool> started{false};
  std::atomic<bool> stopped_early{false};
  std::mutex mutex;
  std::condition_variable entered;
  const std::vector<double> noise = test::sines_plus_noise(10'000, {}, 1e300, 7);
  worker.submit(0, [&](std::stop_token stop) {
    {
      const std::lock_guard lock(mutex);
      started = true;
      entered.notify_all();
    }
    // Held here until the stop is requested, so that the decomposition starts stopped.
    while (!stop.stop_requested()) std::this_thread::yield();
    const DecompositionRedraw redraw = emd_redraw(noise, 0, stop);
    stopped_early = redraw.drawing && redraw.drawing->rows.size() <= 2;
  });
  {
    std::unique_lock lock(mutex);
    entered.wait(lock, [&] { return started.load(); });
  }
  worker.stop();
  EXPECT_TRUE(stopped_early) << "the signal and at most the residue: no mode was sifted";
  Log log;
  worker.submit(0, log.job("after stop"));
  worker.wait_idle();
  EXPECT_TRUE(log.ran.empty());
}

}  // namespace
}  // namespace brenvix
