// Apart from fake_device.cpp: the kernel's termios2 header cannot share a file with <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "tests/fake_device.h"

namespace brenvix::test {

unsigned int FakeDevice::baud_rate() const {
  termios2 settings{};
  if (::ioctl(slave_, TCGETS2, &settings) != 0) {
    throw std::runtime_error(std::string("TCGETS2 failed: ") + std::strerror(errno));
  }
  return settings.c_ispeed;
}

}  // namespace brenvix::test
