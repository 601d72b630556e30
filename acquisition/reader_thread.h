#pragma once
// A handle of the reader thread with the semantics the connection needs: start a body, ask whether
// it still runs, wait for its end with or without a time-out, and never hold the process: a thread
// still running when the handle is destroyed is detached, like a daemon thread.
//
// Thread-safety contract: the handle's members are called from one thread (the GUI thread). The
// body runs on the new thread; an exception leaving it ends that thread quietly.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace brenvix {

// The longest the GUI thread waits for a reader to end, when connecting again and when the window
// closes. A reader held longer by a read that does not return is left to end on its own.
inline constexpr std::chrono::seconds READER_END_TIMEOUT{2};

class ReaderThread {
 public:
  ReaderThread() = default;
  ~ReaderThread();  // joins an ended thread, detaches a running one; never terminates the process
  ReaderThread(const ReaderThread&) = delete;
  ReaderThread& operator=(const ReaderThread&) = delete;

  // Starts `body` on a new thread. A previous thread must have ended (it is joined here); throws
  // std::logic_error while it still runs and std::system_error when no thread can be started.
  void start(std::function<void()> body);

  // True from `start` until the body has returned.
  bool running() const;

  // Blocks until the body has returned; returns at once when no thread was started.
  void wait();

  // Blocks until the body has returned or `timeout` has passed; true when it has ended (or none was
  // started). A thread still running after the time-out is left running.
  bool wait_for(std::chrono::milliseconds timeout);

 private:
  // Shared with the thread, so that a detached thread never touches a destroyed handle.
  struct State {
    std::mutex mutex;
    std::condition_variable ended_changed;
    bool ended = false;  // guarded by mutex
  };

  void join_if_ended();

  std::thread thread_;
  std::shared_ptr<State> state_;
};

}  // namespace brenvix
