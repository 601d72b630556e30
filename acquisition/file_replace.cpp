#include "acquisition/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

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

// For what is not a regular file: open without waiting (a FIFO without a reader fails at once
// instead of hanging), then write blocking.
std::optional<std::string> write_in_place(const fs::path& target, std::string_view text,
                                          const fs::path& shown) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return os_error_text(errno, shown);
  const int flags = ::fcntl(fd, F_GETFL);
  int error = (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) ? errno : 0;
  if (error == 0) error = write_all(fd, text);
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) return os_error_text(error, shown);
  return std::nullopt;
}

// A new, empty file ".<name>.<8 hex digits>" beside `file` that no one else has opened; -1 and
// errno on failure. Hidden, and named after the file it becomes, should a crash leave it behind.
int create_temporary(const fs::path& file, fs::path& temporary) {
  std::random_device random;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
    std::string name = ".";
    name.append(file.filename().string(), 0, 200);
    name += suffix;
    temporary = folder / name;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;  // errno is EEXIST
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

std::optional<std::string> replace_regular_file(const fs::path& file, const struct stat* old,
                                                std::string_view text, const fs::path& shown) {
  fs::path temporary;
  const int fd = create_temporary(file, temporary);
  if (fd < 0) return os_error_text(errno, shown);
  int error = old != nullptr ? keep_owner_and_mode(fd, *old) : 0;
  if (error == 0) error = write_all(fd, text);
  // Flushed before the rename, so that the name never shows a file whose text is not all there.
  // File systems that cannot flush say EINVAL.
  if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
  // close() reports delayed write errors on some file systems, so its result counts too.
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return os_error_text(error, shown);
  }
  sync_folder(file);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> replace_file_contents(const fs::path& path, std::string_view text) {
  const LinkTarget target = follow_links(path);
  if (target.error != 0) return os_error_text(target.error, path);
  struct stat old {};
  if (::stat(target.file.c_str(), &old) != 0) {
    if (errno != ENOENT) return os_error_text(errno, path);
    return replace_regular_file(target.file, nullptr, text, path);
  }
  if (S_ISDIR(old.st_mode)) return os_error_text(EISDIR, path);
  // A device or a FIFO is no file to replace: renaming over it would take it away.
  if (!S_ISREG(old.st_mode)) return write_in_place(target.file, text, path);
  // The old file's permissions still have their say, as they would over an in-place write.
  if (::faccessat(AT_FDCWD, target.file.c_str(), W_OK, AT_EACCESS) != 0) return os_error_text(errno, path);
  return replace_regular_file(target.file, &old, text, path);
}

}  // namespace brenvix
