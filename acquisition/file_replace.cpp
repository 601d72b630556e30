#include "acquisition/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "acquisition/file_temporary.h"
#include "text/os_error_text.h"

namespace brenvix {
namespace {

namespace fs = std::filesystem;

// write() may take only part of the text, or be interrupted; returns 0 or the errno.
int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

struct LinkTarget {
  fs::path file;
  int error = 0;  // errno when the links cannot be followed
};

// The file that `path` ends at after its symbolic links (which need not exist yet); `path` itself
// when it is no link.
LinkTarget follow_links(fs::path path) {
  constexpr int kMaxLinks = 40;  // as the kernel allows
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {path, 0};
    std::error_code error;
    const fs::path target = fs::read_symlink(path, error);
    if (error) return {path, error.value()};
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return {path, ELOOP};
}

// Flushes the file's text to the disk; file systems that cannot flush say EINVAL. 0 or the errno.
int sync_file(int fd) {
  return ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
}

// Opens `target` with O_WRONLY and `flags` without waiting (a FIFO without a reader fails at once
// instead of hanging), then writes blocking; with `sync`, flushed to the disk before closing.
std::optional<std::string> write_in_place(const fs::path& target, int flags, bool sync, std::string_view text,
                                          const fs::path& shown) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags);
  if (fd < 0) return os_error_text(errno, shown);
  const int status = ::fcntl(fd, F_GETFL);
  int error = (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) ? errno : 0;
  if (error == 0) error = write_all(fd, text);
  if (error == 0 && sync) error = sync_file(fd);
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) return os_error_text(error, shown);
  return std::nullopt;
}

// Gives the new file the old one's owner and mode before anyone can see it. Changing the owner
// is allowed only to root (or to a group one belongs to); where it is not, the saving user owns
// the file, as after any editor's save.
int keep_owner_and_mode(int fd, const struct stat& old) {
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    [[maybe_unused]] const int owner_kept = ::fchown(fd, old.st_uid, old.st_gid);
  }
  return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

// After the rename the folder's entry must reach the disk too; a failure here cannot undo the
// save, so it is not reported.
void sync_folder(const fs::path& file) {
  const fs::path folder = file.parent_path().empty() ? "." : file.parent_path();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The whole text into the temporary, with the old file's owner and mode, flushed before it gets
// the target's name so that the name never shows a file whose text is not all there.
int fill_temporary(int fd, const struct stat* old, std::string_view text) {
  int error = old != nullptr ? keep_owner_and_mode(fd, *old) : 0;
  if (error == 0) error = write_all(fd, text);
  if (error == 0) error = sync_file(fd);
  return error;
}

std::optional<std::string> replace_regular_file(const fs::path& file, const struct stat* old,
                                                std::string_view text, const fs::path& shown,
                                                const ReplaceConditions& conditions);

std::optional<std::string> replace_through(Temporary temporary, const fs::path& file, const struct stat* old,
                                           std::string_view text, const fs::path& shown) {
  int error = fill_temporary(temporary.fd, old, text);
  if (error == 0 && temporary.name.empty() && link_temporary(temporary, file) != 0) {
    // An unnamed file that cannot be named here (no /proc): the named temporary instead.
    ::close(temporary.fd);
    return replace_regular_file(file, old, text, shown, {.unnamed_temporary = false});
  }
  if (error == 0 && ::rename(temporary.name.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0 && !temporary.name.empty()) ::unlink(temporary.name.c_str());
  // Closed, and so unlocked, only once its name is gone one way or the other. The text reached
  // the disk through fsync, so closing has nothing left to report.
  ::close(temporary.fd);
  if (error != 0) return os_error_text(error, shown);
  sync_folder(file);
  return std::nullopt;
}

std::optional<std::string> replace_regular_file(const fs::path& file, const struct stat* old,
                                                std::string_view text, const fs::path& shown,
                                                const ReplaceConditions& conditions) {
  remove_abandoned_temporaries(file);
  const Temporary temporary = conditions.temporary_error != 0
                                  ? Temporary{-1, {}, conditions.temporary_error}
                                  : create_temporary(file, conditions.unnamed_temporary);
  if (temporary.fd >= 0) return replace_through(temporary, file, old, text, shown);
  // A folder the user may not write can hold a file the user may: that one is written in place,
  // at the cost of the old text should the write fail.
  if (old != nullptr && (temporary.error == EACCES || temporary.error == EPERM)) {
    return write_in_place(file, O_TRUNC, true, text, shown);
  }
  return os_error_text(temporary.error, shown);
}

}  // namespace

std::optional<std::string> replace_file_contents(const fs::path& path, std::string_view text,
                                                 const ReplaceConditions& conditions) {
  const LinkTarget target = follow_links(path);
  if (target.error != 0) return os_error_text(target.error, path);
  struct stat old {};
  if (::stat(target.file.c_str(), &old) != 0) {
    if (errno != ENOENT) return os_error_text(errno, path);
    return replace_regular_file(target.file, nullptr, text, path, conditions);
  }
  if (S_ISDIR(old.st_mode)) return os_error_text(EISDIR, path);
  // A device or a FIFO is no file to replace: renaming over it would take it away.
  if (!S_ISREG(old.st_mode)) return write_in_place(target.file, 0, false, text, path);
  // The old file's permissions still have their say, as they would over an in-place write.
  if (::faccessat(AT_FDCWD, target.file.c_str(), W_OK, AT_EACCESS) != 0) return os_error_text(errno, path);
  return replace_regular_file(target.file, &old, text, path, conditions);
}

}  // namespace brenvix
