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
// - `is_open` and `close` may be called from any thread at any time, also while a `read_some` is
//   waiting on another thread. `close` wakes such a read at once (it then throws "port closed")
//   and waits only until that read has left the descriptor before closing it, so a descriptor is
//   never closed under a read in progress. `close` is idempotent.
// - Whoever holds a shared_ptr copy may keep reading safely while another thread closes the port;
//   the object itself lives as long as the last copy.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace brenvix {

// Any failure of the port: opening, configuring, reading, a vanished device, a closed port.
// what() is a one-line message meant to follow "Failed to connect: ".
class SerialError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SerialPort {
 public:
  // Opens `device` (such as /dev/ttyUSB0) at `baudrate` bits per second: any positive rate the
  // device accepts, standard or not (14400 is fine). Receive and transmit buffers are emptied as
  // the port opens. Throws SerialError for a missing device, a port in use by another program that
  // locks it, a device that is not a terminal, and a zero, negative or unsupported baud rate.
  static std::shared_ptr<SerialPort> open(const std::string& device, long long baudrate);

  ~SerialPort();  // closes the port
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  const std::string& device() const { return device_; }

  // False once `close` has begun.
  bool is_open() const;

  // Closes the port; see the contract above. Never throws.
  void close() noexcept;

  // Waits up to `timeout` for received bytes and stores up to `capacity` of them in `buffer`.
  // Returns the count stored; 0 means the time-out passed without a byte. Throws SerialError when
  // the port is (or gets) closed and when the device fails or vanishes (hang-up, I/O error).
  std::size_t read_some(char* buffer, std::size_t capacity, std::chrono::milliseconds timeout);

 private:
  SerialPort(std::string device, int fd, int wake_fd);
  void leave_read();

  const std::string device_;
  mutable std::mutex mutex_;  // guards every member below
  std::condition_variable state_changed_;
  int fd_;
  int wake_fd_;  // eventfd that `close` signals to wake a waiting read
  bool closing_ = false;
  bool released_ = false;  // descriptors closed
  int reads_in_flight_ = 0;
};

}  // namespace brenvix
