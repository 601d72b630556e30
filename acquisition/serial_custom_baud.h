#pragma once
// Setting a baud rate that has no B-constant (such as 14400) through termios2. Kept apart because
// the kernel's termios header and the C library's <termios.h> cannot be included together.

namespace brenvix::detail {

// Sets input and output speed of the terminal `fd` to `rate` bits per second, leaving every other
// setting alone. Returns 0, or the errno of the failing call.
int set_custom_baud_rate(int fd, unsigned int rate);

}  // namespace brenvix::detail
