#include "ui/platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brenvix {
namespace {

bool is_null_device(int fd) {
  struct stat of_fd {};
  struct stat of_null {};
  return ::fstat(fd, &of_fd) == 0 && ::stat("/dev/null", &of_null) == 0 && of_fd.st_rdev == of_null.st_rdev &&
         S_ISCHR(of_fd.st_mode);
}

// A program started without standard streams gets them on the null device, so that printing a
// failure line cannot fail; streams that exist are left alone.
TEST(Platform, MissingStandardStreamsAreOpenedOnTheNullDevice) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(0);
    ::close(1);
    // fd 2 stays as the test runner gave it
    struct stat before {};
    ::fstat(2, &before);
    reopen_missing_standard_streams();
    struct stat after {};
    ::fstat(2, &after);
    const bool ok = is_null_device(0) && is_null_device(1) && before.st_ino == after.st_ino &&
                    (::fcntl(0, F_GETFL) & O_ACCMODE) == O_RDONLY &&
                    (::fcntl(1, F_GETFL) & O_ACCMODE) == O_WRONLY && ::write(1, "x", 1) == 1;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace brenvix
