#include "acquisition/reader_thread.h"

#include <stdexcept>
#include <utility>

namespace brenvix {

ReaderThread::~ReaderThread() {
  if (!thread_.joinable()) return;
  if (running()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

void ReaderThread::start(std::function<void()> body) {
  if (running()) throw std::logic_error("reader thread still running");
  join_if_ended();
  auto state = std::make_shared<State>();
  thread_ = std::thread([state, body = std::move(body)]() noexcept {
    try {
      body();
    } catch (...) {
      // The reader ends silently; nobody is there to report to.
    }
    std::lock_guard lock(state->mutex);
    state->ended = true;
    state->ended_changed.notify_all();
  });
  state_ = std::move(state);
}

bool ReaderThread::running() const {
  if (!state_) return false;
  std::lock_guard lock(state_->mutex);
  return !state_->ended;
}

void ReaderThread::wait() {
  if (!state_) return;
  {
    std::unique_lock lock(state_->mutex);
    state_->ended_changed.wait(lock, [this] { return state_->ended; });
  }
  join_if_ended();
}

bool ReaderThread::wait_for(std::chrono::milliseconds timeout) {
  if (!state_) return true;
  {
    std::unique_lock lock(state_->mutex);
    if (!state_->ended_changed.wait_for(lock, timeout, [this] { return state_->ended; })) return false;
  }
  join_if_ended();
  return true;
}

void ReaderThread::join_if_ended() {
  // The body has returned, so the join only waits for the last few instructions of the thread.
  if (thread_.joinable() && !running()) thread_.join();
}

}  // namespace brenvix
