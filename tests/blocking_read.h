#pragma once
// A stand-in for read(2) that blocks until the test releases it, whatever happens to the port
// meanwhile: the read of a driver that ignores the wake-up when the port is closed. Released, it
// reports that no byte is waiting. The state is shared with the port, which may outlive this object.
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "acquisition/serial_port.h"

namespace brenvix::test {

class BlockingRead {
 public:
  ~BlockingRead() { release(); }

  // The read to give SerialPort::open.
  SerialPort::ReadCall call() const {
    return [state = state_](int fd, char*, std::size_t) -> ssize_t {
      std::unique_lock lock(state->mutex);
      state->fd = fd;
      state->entered = true;
      state->changed.notify_all();
      state->changed.wait(lock, [&] { return state->released; });
      errno = EAGAIN;
      return -1;
    };
  }

  // Blocks until a read has begun.
  void wait_until_entered() const {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->entered; });
  }

  // Lets the blocked read, and every later one, return.
  void release() const {
    std::lock_guard lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
  }

  // The descriptor the read was given; -1 before the first read.
  int fd() const {
    std::lock_guard lock(state_->mutex);
    return state_->fd;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    int fd = -1;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace brenvix::test
