#pragma once
// The holder of the connection's port, shared by the GUI thread and the reader thread.
//
// Thread-safety contract: every member may be called from any thread. The GUI thread sets and
// resets the slot; the reader takes a fresh copy with `get` on every pass and reads through that
// copy, so it sees either no port or a whole one, and a port that the GUI thread closes and drops
// while a read is pending stays alive until that read has ended. A port that the slot lets go is
// interrupted, so that a reader asleep in its read looks at the slot again.
#include <memory>
#include <mutex>
#include <utility>

#include "acquisition/serial_port.h"

namespace brenvix {

class PortSlot {
 public:
  void set(std::shared_ptr<SerialPort> port) {
    std::shared_ptr<SerialPort> previous;
    {
      std::lock_guard lock(mutex_);
      if (port_ == port) return;
      previous = std::exchange(port_, std::move(port));
    }
    if (previous) previous->interrupt();
  }

  void reset() { set(nullptr); }

  std::shared_ptr<SerialPort> get() const {
    std::lock_guard lock(mutex_);
    return port_;
  }

 private:
  mutable std::mutex mutex_;  // guards port_ only; never held during a read or a close
  std::shared_ptr<SerialPort> port_;
};

}  // namespace brenvix
