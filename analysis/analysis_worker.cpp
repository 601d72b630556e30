#include "analysis/analysis_worker.h"

#include <utility>

namespace brenvix {

AnalysisWorker::AnalysisWorker(std::size_t slots)
    : waiting_(slots), thread_([this](std::stop_token stop) { run(std::move(stop)); }) {}

AnalysisWorker::~AnalysisWorker() {
  stop();
}

void AnalysisWorker::submit(std::size_t slot, Job job) {
  {
    const std::lock_guard lock(mutex_);
    if (!thread_.joinable() || thread_.get_stop_token().stop_requested()) return;
    if (!waiting_.at(slot)) order_.push_back(slot);
    waiting_[slot] = std::move(job);
  }
  wake_.notify_one();
}

void AnalysisWorker::drop_waiting() {
  std::vector<std::optional<Job>> dropped(waiting_.size());  // destroyed outside the lock
  {
    const std::lock_guard lock(mutex_);
    dropped.swap(waiting_);
    order_.clear();
    if (idle_locked()) idle_.notify_all();
  }
}

void AnalysisWorker::wait_idle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return idle_locked(); });
}

bool AnalysisWorker::busy() const {
  const std::lock_guard lock(mutex_);
  return !idle_locked();
}

void AnalysisWorker::stop() {
  if (!thread_.joinable()) return;
  drop_waiting();
  thread_.request_stop();  // also wakes the worker from its wait
  thread_.join();
}

void AnalysisWorker::run(std::stop_token stop) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      if (!wake_.wait(lock, stop, [this] { return !order_.empty(); })) return;
      const std::size_t slot = order_.front();
      order_.erase(order_.begin());
      job = std::move(*waiting_[slot]);
      waiting_[slot].reset();
      running_ = true;
    }
    try {
      job(stop);
    } catch (...) {  // a failed job leaves no result; the next one runs as usual
    }
    job = nullptr;  // what it captured goes before the worker counts as idle
    {
      const std::lock_guard lock(mutex_);
      running_ = false;
      if (idle_locked()) idle_.notify_all();
    }
  }
}

}  // namespace brenvix
