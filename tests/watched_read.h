#pragma once
// The system's read(2) for SerialPort::open, counting what each read brought so that a test can
// wait for the port's reader to reach a point instead of sleeping. A read that finds no byte is
// followed by the port's wait for bytes, a hang-up or the close's wake-up; that wait also notices
// whichever of them happened between the read and the wait. So once a test has seen an empty read,
// a close or an unplug it makes next meets a waiting read. The state is shared with the port, which
// may outlive this object.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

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
        if (count > 0) state->bytes += static_cast<std::size_t>(count);
        if (count < 0 && (error == EAGAIN || error == EWOULDBLOCK)) ++state->empty_reads;
      }
      state->changed.notify_all();
      errno = error;
      return count;
    };
  }

  // Reads so far that found no byte waiting.
  std::size_t empty_reads() const {
    std::lock_guard lock(state_->mutex);
    return state_->empty_reads;
  }

  // Waits until `count` reads in all have found no byte; false when `limit` passed first.
  bool wait_for_empty_reads(std::size_t count, std::chrono::milliseconds limit = kLimit) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, limit, [&] { return state_->empty_reads >= count; });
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
    std::size_t empty_reads = 0;
    std::size_t bytes = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace brenvix::test
