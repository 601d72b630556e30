#pragma once
// The system's read(2) for SerialPort::open, and a notice of each wait of the port, recording what
// the port does so that a test can wait for its reader to reach a point instead of sleeping. The
// port tells the notice just before it waits for bytes; whatever happens after the notice (bytes,
// a close, an unplug, the stop) still ends the wait that follows it. So once a test has seen the
// reader asleep, a close or an unplug it makes next meets a waiting read. The state is shared with
// the port, which may outlive this object.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "acquisition/serial_port.h"

namespace brenvix::test {

class WatchedRead {
 public:
  // The read to give SerialPort::open.
  SerialPort::ReadCall call() const {
    return [state = state_](int fd, char* buffer, std::size_t capacity) -> ssize_t {
      const ssize_t count = ::read(fd, buffer, capacity);
      const int error = errno;
      {
        std::lock_guard lock(state->mutex);
        ++state->reads;
        state->asleep = false;
        if (count > 0) state->bytes += static_cast<std::size_t>(count);
        if (count < 0 && (error == EAGAIN || error == EWOULDBLOCK)) ++state->empty_reads;
      }
      state->changed.notify_all();
      errno = error;
      return count;
    };
  }

  // The wait notice to give SerialPort::open.
  SerialPort::WaitNotice notice() const {
    return [state = state_](std::optional<std::chrono::milliseconds> timeout) {
      {
        std::lock_guard lock(state->mutex);
        state->wait_timeouts.push_back(timeout);
        state->asleep = !timeout;
      }
      state->changed.notify_all();
    };
  }

  std::size_t reads() const {
    std::lock_guard lock(state_->mutex);
    return state_->reads;
  }

  // Reads so far that found no byte waiting.
  std::size_t empty_reads() const {
    std::lock_guard lock(state_->mutex);
    return state_->empty_reads;
  }

  // The time-out of every wait so far, in order; none for a wait without end.
  std::vector<std::optional<std::chrono::milliseconds>> wait_timeouts() const {
    std::lock_guard lock(state_->mutex);
    return state_->wait_timeouts;
  }

  // Waits until `count` waits in all have begun; false when `limit` passed first.
  bool wait_for_waits(std::size_t count, std::chrono::milliseconds limit = kLimit) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, limit, [&] { return state_->wait_timeouts.size() >= count; });
  }

  // Waits until the port's latest step is a wait without a time-out: the reader has nothing left
  // to queue and sleeps until bytes or a wake-up come. False when `limit` passed first.
  bool wait_until_asleep(std::chrono::milliseconds limit = kLimit) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, limit, [&] { return state_->asleep; });
  }

  // Waits until the reads have brought `count` bytes in all; false when `limit` passed first.
  bool wait_for_bytes(std::size_t count, std::chrono::milliseconds limit = kLimit) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, limit, [&] { return state_->bytes >= count; });
  }

 private:
  // Far beyond what any of the waits takes, even under a sanitizer; only a fault reaches it.
  static constexpr std::chrono::milliseconds kLimit{10000};

  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t reads = 0;
    std::size_t empty_reads = 0;
    std::size_t bytes = 0;
    std::vector<std::optional<std::chrono::milliseconds>> wait_timeouts;
    bool asleep = false;
  };

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace brenvix::test
