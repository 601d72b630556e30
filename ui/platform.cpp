/*
 * Fills each closed descriptor from 0 to 2 with the null device; the two other start-up steps are
 * empty on this platform.
 */
#include "ui/platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace brenvix {

void reopen_missing_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int null_fd = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null_fd < 0) continue;
    // open returns the lowest free number, often fd itself, which must then stay open.
    if (null_fd != fd) {
      ::dup2(null_fd, fd);
      ::close(null_fd);
    }
  }
}

void set_application_identity() {}

void use_executable_folder_for_libraries() {}

}  // namespace brenvix
