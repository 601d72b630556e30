/*
 * Holds both ends of a pseudo-terminal, so that what is written to the master can be read from the
 * slave. The constructor opens the pair, write() feeds the master, and unplug() closes it ahead of
 * the destructor when a test wants that.
 */
#include "tests/fake_device.h"

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace brenvix::test {

FakeDevice::FakeDevice() {
  char name[256] = {};
  if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
    throw std::runtime_error(std::string("openpty failed: ") + std::strerror(errno));
  }
  // Raw slave, so the bytes arrive exactly as written even before the port is configured.
  termios tio{};
  if (::tcgetattr(slave_, &tio) == 0) {
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
  }
  path_ = name;
}

FakeDevice::~FakeDevice() {
  unplug();
  if (slave_ >= 0) ::close(slave_);
}

void FakeDevice::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      throw std::runtime_error(std::string("write to pseudo-terminal failed: ") + std::strerror(errno));
    }
    // A write may take only part of the bytes: if 4 of 10 are taken, the next round sends the
    // other 6.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void FakeDevice::pause(std::chrono::milliseconds how_long) {
  std::this_thread::sleep_for(how_long);
}

void FakeDevice::unplug() {
  if (master_ >= 0) {
    ::close(master_);
    // The -1 keeps the destructor's own unplug() from closing the descriptor a second time.
    master_ = -1;
  }
}

}  // namespace brenvix::test
