#pragma once
// The one stop flag of the reader and the GUI pump: set, cleared and tested like an atomic flag,
// and also waitable, so that a reader asleep until its port has bytes wakes the moment the flag is
// set instead of noticing it at a later time-out.
//
// Thread-safety contract: `is_set` and waiting on `wait_fd` are safe from any thread at any time;
// `set` and `clear` come from one thread (the GUI thread), never from two at once.
#include <atomic>

namespace brenvix {

class StopEvent {
 public:
  StopEvent();  // clear; throws std::system_error when the system gives no descriptor
  ~StopEvent();
  StopEvent(const StopEvent&) = delete;
  StopEvent& operator=(const StopEvent&) = delete;

  // Sets the flag and wakes every wait on `wait_fd`.
  void set() noexcept;

  // Clears the flag; `wait_fd` is no longer readable.
  void clear() noexcept;

  bool is_set() const noexcept { return set_.load(); }
  explicit operator bool() const noexcept { return is_set(); }

  // A descriptor that polls readable while the flag is set.
  int wait_fd() const noexcept { return fd_; }

 private:
  std::atomic<bool> set_{false};
  int fd_;
};

}  // namespace brenvix
