#include "acquisition/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "acquisition/serial_custom_baud.h"
#include "text/os_error_text.h"

namespace brenvix {
namespace {

// Owns a descriptor until it is handed to the port.
class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

struct StandardRate {
  long long rate;
  speed_t constant;
};

constexpr std::array kStandardRates{
    StandardRate{50, B50},           StandardRate{75, B75},           StandardRate{110, B110},
    StandardRate{134, B134},         StandardRate{150, B150},         StandardRate{200, B200},
    StandardRate{300, B300},         StandardRate{600, B600},         StandardRate{1200, B1200},
    StandardRate{1800, B1800},       StandardRate{2400, B2400},       StandardRate{4800, B4800},
    StandardRate{9600, B9600},       StandardRate{19200, B19200},     StandardRate{38400, B38400},
    StandardRate{57600, B57600},     StandardRate{115200, B115200},   StandardRate{230400, B230400},
    StandardRate{460800, B460800},   StandardRate{500000, B500000},   StandardRate{576000, B576000},
    StandardRate{921600, B921600},   StandardRate{1000000, B1000000}, StandardRate{1152000, B1152000},
    StandardRate{1500000, B1500000}, StandardRate{2000000, B2000000}, StandardRate{2500000, B2500000},
    StandardRate{3000000, B3000000}, StandardRate{3500000, B3500000}, StandardRate{4000000, B4000000},
};

std::optional<speed_t> standard_rate_constant(long long rate) {
  for (const StandardRate& entry : kStandardRates) {
    if (entry.rate == rate) return entry.constant;
  }
  return std::nullopt;
}

[[noreturn]] void fail_configure(const std::string& device, int error) {
  throw SerialError("could not configure port " + device + ": " + os_error_text(error));
}

// Raw 8N1 without flow control; the receiver is always on and modem status lines are ignored.
void configure(int fd, const std::string& device, long long baudrate) {
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) fail_configure(device, errno);
  ::cfmakeraw(&settings);
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  settings.c_cflag |= CS8 | CLOCAL | CREAD;
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP);
  // One byte satisfies a read; with O_NONBLOCK a read then returns 0 only after a hang-up.
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  const std::optional<speed_t> constant = standard_rate_constant(baudrate);
  if (constant) {
    ::cfsetispeed(&settings, *constant);
    ::cfsetospeed(&settings, *constant);
  }
  if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
    const int error = errno;
    if (error == EINVAL) throw SerialError("Invalid baud rate: " + std::to_string(baudrate));
    fail_configure(device, error);
  }
  if (!constant) {
    const int error = detail::set_custom_baud_rate(fd, static_cast<unsigned int>(baudrate));
    if (error != 0) {
      throw SerialError("Invalid baud rate: " + std::to_string(baudrate) + " (" + os_error_text(error) + ")");
    }
  }
}

// "[Errno 16] Port is in use by another program: '/dev/ttyUSB0'": the system's words for EBUSY
// ("Device or resource busy") say less than ours; the quoted device follows as in every port message.
std::string in_use_text(const std::string& device) {
  const std::string quoted_device = os_error_text(EBUSY, device).substr(os_error_text(EBUSY).size());
  return "[Errno " + std::to_string(EBUSY) + "] Port is in use by another program" + quoted_device;
}

// Makes an eventfd readable. Cannot fail short of a counter overflow, which leaves it readable too.
void signal(int event_fd) noexcept {
  const std::uint64_t one = 1;
  if (::write(event_fd, &one, sizeof one) < 0) {
  }
}

void close_descriptors(std::pair<int, int> descriptors) {
  if (descriptors.first >= 0) ::close(descriptors.first);
  if (descriptors.second >= 0) ::close(descriptors.second);
}

}  // namespace

std::shared_ptr<SerialPort> SerialPort::open(const std::string& device, long long baudrate,
                                             ReadCall read_call, WaitNotice wait_notice) {
  // Checked before the device is touched, as the rate is part of the request.
  if (baudrate <= 0) throw SerialError("Not a valid baudrate: " + std::to_string(baudrate));
  if (baudrate > UINT_MAX) throw SerialError("Invalid baud rate: " + std::to_string(baudrate));

  UniqueFd fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    // A terminal opened in exclusive mode by another program refuses with EBUSY.
    const int error = errno;
    throw SerialError("could not open port " + device + ": " +
                      (error == EBUSY ? in_use_text(device) : os_error_text(error, device)));
  }
  // Two programs reading one port would each get part of the stream.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) throw SerialError("could not open port " + device + ": " + in_use_text(device));
    throw SerialError("could not exclusively lock port " + device + ": " + os_error_text(error));
  }
  configure(fd.get(), device, baudrate);

  // Many boards power their interface or leave reset only with DTR/RTS asserted. Pseudo-terminals
  // and some adapters have no modem lines; they refuse the request and are still usable.
  const int modem_lines = TIOCM_DTR | TIOCM_RTS;
  (void)::ioctl(fd.get(), TIOCMBIS, &modem_lines);

  // Whatever waited in the buffers belongs to before the connection.
  if (::tcflush(fd.get(), TCIOFLUSH) != 0) fail_configure(device, errno);

  UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (wake.get() < 0) throw SerialError("could not open port " + device + ": " + os_error_text(errno));

  if (!read_call)
    read_call = [](int descriptor, char* buffer, std::size_t capacity) {
      return ::read(descriptor, buffer, capacity);
    };
  return std::shared_ptr<SerialPort>(
      new SerialPort(device, fd.release(), wake.release(), std::move(read_call), std::move(wait_notice)));
}

SerialPort::SerialPort(std::string device, int fd, int wake_fd, ReadCall read_call, WaitNotice wait_notice)
    : device_(std::move(device)),
      read_call_(std::move(read_call)),
      wait_notice_(std::move(wait_notice)),
      fd_(fd),
      wake_fd_(wake_fd) {}

SerialPort::~SerialPort() {
  close();
}

bool SerialPort::is_open() const {
  std::lock_guard lock(mutex_);
  return !closing_;
}

std::pair<int, int> SerialPort::take_descriptors_if_idle() {
  if (!closing_ || reads_in_flight_ != 0) return {-1, -1};
  return {std::exchange(fd_, -1), std::exchange(wake_fd_, -1)};
}

void SerialPort::close() noexcept {
  std::pair<int, int> idle{-1, -1};
  {
    std::lock_guard lock(mutex_);
    if (closing_) return;
    closing_ = true;
    // The device is free for the next connection, or another program, at once, even while a read
    // that ignores the wake-up still holds the descriptor.
    (void)::flock(fd_, LOCK_UN);
    signal(wake_fd_);
    idle = take_descriptors_if_idle();
  }
  close_descriptors(idle);
}

void SerialPort::interrupt() noexcept {
  std::lock_guard lock(mutex_);
  if (!closing_) signal(wake_fd_);
}

bool SerialPort::closing_or_take_interrupt(int wake_fd) {
  std::lock_guard lock(mutex_);
  if (closing_) return true;
  // An interrupt: taken, so that the next wait sleeps again. A close cannot slip in between, as it
  // signals under the same lock.
  std::uint64_t count = 0;
  if (::read(wake_fd, &count, sizeof count) < 0) {
    // Taken already by an earlier wait; nothing is left to take.
  }
  return false;
}

void SerialPort::leave_read() noexcept {
  std::pair<int, int> idle{-1, -1};
  {
    std::lock_guard lock(mutex_);
    --reads_in_flight_;
    idle = take_descriptors_if_idle();  // the port was closed during this read: its descriptors go now
  }
  close_descriptors(idle);
}

SerialPort::Wait SerialPort::wait_readable(int fd, int wake_fd,
                                           std::optional<std::chrono::steady_clock::time_point> deadline,
                                           const StopEvent* stop, bool& hung_up) {
  using Clock = std::chrono::steady_clock;
  for (;;) {
    int timeout_ms = -1;
    if (deadline) {
      const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
      timeout_ms = static_cast<int>(std::clamp<long long>(remaining.count(), 0, INT_MAX));
    }
    if (wait_notice_) {
      wait_notice_(deadline ? std::optional(std::chrono::milliseconds(timeout_ms)) : std::nullopt);
    }
    std::array<pollfd, 3> fds{pollfd{fd, POLLIN, 0}, pollfd{wake_fd, POLLIN, 0},
                              pollfd{stop ? stop->wait_fd() : -1, POLLIN, 0}};
    const int ready = ::poll(fds.data(), fds.size(), timeout_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw SerialError("read failed on " + device_ + ": " + os_error_text(errno));
    }
    if (fds[1].revents != 0) {
      if (closing_or_take_interrupt(wake_fd)) throw SerialError("port closed");
      return Wait::woken;
    }
    if (fds[2].revents != 0) return Wait::woken;
    if (fds[0].revents & POLLNVAL) throw SerialError("read failed on " + device_ + ": descriptor not open");
    // After a hang-up the bytes still buffered are read first; the read that finds none reports it.
    hung_up = (fds[0].revents & (POLLERR | POLLHUP)) != 0;
    if (fds[0].revents != 0) return Wait::ready;
    if (ready == 0) return Wait::timed_out;
  }
}

std::size_t SerialPort::read_some(char* buffer, std::size_t capacity,
                                  std::optional<std::chrono::milliseconds> timeout, const StopEvent* stop) {
  int fd;
  int wake_fd;
  {
    std::lock_guard lock(mutex_);
    if (closing_) throw SerialError("port closed");
    ++reads_in_flight_;
    fd = fd_;
    wake_fd = wake_fd_;
  }
  struct Leave {
    SerialPort& port;
    ~Leave() { port.leave_read(); }
  } leave{*this};

  if (capacity == 0) return 0;
  std::optional<std::chrono::steady_clock::time_point> deadline;
  if (timeout) deadline = std::chrono::steady_clock::now() + *timeout;
  // A read that filled the buffer left more behind, so the next one reads at once.
  bool wait_first = !std::exchange(last_read_full_, false);
  bool hung_up = false;
  for (;;) {
    if (wait_first) {
      const Wait wait = wait_readable(fd, wake_fd, deadline, stop, hung_up);
      if (wait != Wait::ready) return 0;
    }
    wait_first = true;
    const ssize_t count = read_call_(fd, buffer, capacity);
    if (count > 0) {
      last_read_full_ = static_cast<std::size_t>(count) == capacity;
      return static_cast<std::size_t>(count);
    }
    if (count == 0) throw SerialError("device disconnected: " + device_ + " hung up");
    if (errno == EINTR) {
      wait_first = false;
      continue;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      throw SerialError("read failed on " + device_ + ": " + os_error_text(errno));
    }
    if (hung_up) throw SerialError("device disconnected: " + device_ + " reports an error or hang-up");
  }
}

}  // namespace brenvix
