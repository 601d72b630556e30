/*
 * Reads a terminal's termios2 settings, swaps in a numeric speed and writes them back.
 */
#include "acquisition/serial_custom_baud.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace brenvix::detail {

int set_custom_baud_rate(int fd, unsigned int rate) {
  termios2 settings{};
  if (::ioctl(fd, TCGETS2, &settings) != 0) return errno;
  // Old rate bits left set would mix with BOTHER, which selects the numeric speeds below.
  settings.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  settings.c_ispeed = rate;
  settings.c_ospeed = rate;
  if (::ioctl(fd, TCSETS2, &settings) != 0) return errno;
  return 0;
}

}  // namespace brenvix::detail
