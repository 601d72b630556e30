#pragma once
// The serial port, opened, read and closed on POSIX termios (Linux).
//
// The program only receives: the port is opened raw at 8 data bits, no parity, 1 stop bit, without
// any flow control, with DTR and RTS asserted where the device has them, and nothing is ever
// written to it.
//
// Thread-safety contract:
// - `open` may be called from any thread; the port it returns is shared through std::shared_ptr.
// - `read_some` is called by one reading thread at a time (the reader thread).
// - `is_open`, `close` and `interrupt` may be called from any thread at any time, also while a
//   `read_some` is waiting on another thread. `close` never waits for that read: it releases the
//   device's lock at once (so the device can be opened again), wakes the read (which then throws
//   "port closed") and returns. The descriptors are closed by `close` when no read is in progress, otherwise
//   by the read as it leaves, so a descriptor is never closed under a read in progress, and one whose read
//   does not return for a long time (a driver that ignores the wake-up) is closed when it does.
//   `close` is idempotent.
// - Whoever holds a shared_ptr copy may keep reading safely while another thread closes the port;
//   the object itself lives as long as the last copy.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "acquisition/stop_event.h"

namespace brenvix {

// Any failure of the port: opening, configuring, reading, a vanished device, a closed port.
// what() is a one-line message meant to follow "Failed to connect: ".
class SerialError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SerialPort {
 public:
  // How the port reads its descriptor, with the contract of read(2). The system's read unless a
  // test stands in a read that counts, or one that keeps blocking when the port is closed.
  using ReadCall = std::function<ssize_t(int fd, char* buffer, std::size_t capacity)>;
  // Told just before the port begins to wait for bytes, with the wait's time-out (none: until
  // bytes, a hang-up, the close, an interrupt or the stop). For tests that wait for the reader to
  // be asleep; whatever happens after the notice still ends the wait that follows it.
  using WaitNotice = std::function<void(std::optional<std::chrono::milliseconds> timeout)>;

  // Opens `device` (such as /dev/ttyUSB0) at `baudrate` bits per second: any positive rate the
  // device accepts, standard or not (14400 is fine). Receive and transmit buffers are emptied as
  // the port opens. Throws SerialError for a missing device, a port in use by another program,
  // a device that is not a terminal, and a zero, negative or unsupported baud rate.
  static std::shared_ptr<SerialPort> open(const std::string& device, long long baudrate,
                                          ReadCall read_call = nullptr, WaitNotice wait_notice = nullptr);

  ~SerialPort();  // closes the port
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  const std::string& device() const { return device_; }

  // False once `close` has begun.
  bool is_open() const;

  // Closes the port without waiting for a read in progress; see the contract above. Never throws.
  void close() noexcept;

  // Makes a `read_some` that waits return 0 at once, or the next one when none waits; the port
  // stays open. For a reader whose port was replaced or dropped, so that it looks again. Never throws.
  void interrupt() noexcept;

  // Waits up to `timeout` (none: without end) for received bytes and stores up to `capacity` of
  // them in `buffer`. Returns the count stored; 0 means the time-out passed without a byte, `stop`
  // was set, or `interrupt` was called. Throws SerialError when the port is (or gets) closed and
  // when the device fails or vanishes (hang-up, I/O error). A read that filled the buffer is
  // followed by a read without a wait; one that brought less found the device's buffer drained, so
  // the next call waits first and never reads what is known to be empty.
  std::size_t read_some(char* buffer, std::size_t capacity, std::optional<std::chrono::milliseconds> timeout,
                        const StopEvent* stop = nullptr);

 private:
  enum class Wait { ready, timed_out, woken };

  SerialPort(std::string device, int fd, int wake_fd, ReadCall read_call, WaitNotice wait_notice);
  void leave_read() noexcept;
  // Waits until `fd` is readable (or reports a hang-up) or the deadline, the stop, the close or an
  // interrupt comes first. Throws SerialError when the port is closing.
  Wait wait_readable(int fd, int wake_fd, std::optional<std::chrono::steady_clock::time_point> deadline,
                     const StopEvent* stop, bool& hung_up);
  bool closing_or_take_interrupt(int wake_fd);
  // With mutex_ held: hands over the descriptors to be closed once the port is closing and no read
  // is in progress (-1 for none), and forgets them.
  std::pair<int, int> take_descriptors_if_idle();

  const std::string device_;
  const ReadCall read_call_;
  const WaitNotice wait_notice_;
  bool last_read_full_ = false;  // only the reading thread touches it
  mutable std::mutex mutex_;     // guards every member below; never held during a read or a close(2)
  int fd_;
  int wake_fd_;  // eventfd that `close` and `interrupt` signal to wake a waiting read
  bool closing_ = false;
  int reads_in_flight_ = 0;
};

}  // namespace brenvix
