#include "acquisition/stop_event.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace brenvix {

StopEvent::StopEvent() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "stop event");
}

StopEvent::~StopEvent() {
  ::close(fd_);
}

void StopEvent::set() noexcept {
  set_.store(true);
  const std::uint64_t one = 1;
  if (::write(fd_, &one, sizeof one) < 0) {
    // Fails only when the counter would overflow, and then the descriptor is readable already.
  }
}

void StopEvent::clear() noexcept {
  set_.store(false);
  std::uint64_t count = 0;
  if (::read(fd_, &count, sizeof count) < 0) {
    // Nothing to take: the flag was clear already.
  }
}

}  // namespace brenvix
