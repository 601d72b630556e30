#include "acquisition/file_temporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

namespace brenvix {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kKeptNameBytes = 200;  // room for the dot and the suffix within 255 bytes
constexpr std::size_t kSuffixDigits = 8;
constexpr int kNameAttempts = 100;

fs::path folder_of(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

std::string temporary_prefix(std::string_view file_name) {
  std::string prefix = ".";
  prefix.append(file_name.substr(0, kKeptNameBytes));
  prefix += '.';
  return prefix;
}

// A fresh hidden name beside `file`, ".<name>.<8 hex digits>".
fs::path random_temporary_name(const fs::path& file, std::random_device& random) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
  return folder_of(file) / (temporary_prefix(file.filename().string()) + suffix);
}

// The lock tells a later save that this temporary's writer is alive; the kernel drops it when
// the writer dies, however it dies. A file system without locks leaves the file unlocked, and a
// later save then never takes it for abandoned.
void lock_for_writing(int fd) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the name `name` still leads to the file open as `fd`.
bool still_named(int fd, const fs::path& name) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && same_file(opened, named);
}

Temporary create_named_temporary(const fs::path& file) {
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path name = random_temporary_name(file, random);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {-1, {}, errno};
    }
    lock_for_writing(fd);
    // Between the creation and the lock another save may have taken the file for abandoned
    // and removed it; then a new one is made.
    if (still_named(fd, name)) return {fd, name, 0};
    ::close(fd);
  }
  return {-1, {}, EEXIST};
}

// Opens the temporary `name` of the folder `folder_fd` without following a link and without
// waiting on a FIFO. Opened for writing where its mode allows, as a lock on a network file
// system needs; else for reading.
int open_candidate(int folder_fd, const char* name) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = ::openat(folder_fd, name, O_WRONLY | kFlags);
  return fd >= 0 ? fd : ::openat(folder_fd, name, O_RDONLY | kFlags);
}

void remove_if_abandoned(int folder_fd, const char* name) {
  const int fd = open_candidate(folder_fd, name);
  if (fd < 0) return;
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::fstatat(folder_fd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(opened, named)) {
    ::unlinkat(folder_fd, name, 0);
  }
  ::close(fd);
}

}  // namespace

bool is_temporary_name(std::string_view candidate, std::string_view file_name) {
  const std::string prefix = temporary_prefix(file_name);
  if (candidate.size() != prefix.size() + kSuffixDigits || !candidate.starts_with(prefix)) return false;
  return std::all_of(candidate.begin() + static_cast<std::ptrdiff_t>(prefix.size()), candidate.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

Temporary create_temporary(const fs::path& file, bool unnamed) {
  if (!unnamed) return create_named_temporary(file);
  const int fd = ::open(folder_of(file).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    lock_for_writing(fd);  // before it has a name, so no other save ever sees it unlocked
    return {fd, {}, 0};
  }
  // Kernels and file systems without unnamed files answer one of these.
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return create_named_temporary(file);
  return {-1, {}, errno};
}

int link_temporary(Temporary& temporary, const fs::path& file) {
  const std::string by_descriptor = "/proc/self/fd/" + std::to_string(temporary.fd);
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path name = random_temporary_name(file, random);
    int linked = ::linkat(AT_FDCWD, by_descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    // Without /proc, only a process that may open files by handle can link the descriptor itself.
    if (linked != 0 && errno == ENOENT)
      linked = ::linkat(temporary.fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    if (linked == 0) {
      temporary.name = name;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

void remove_abandoned_temporaries(const fs::path& file) {
  const std::string file_name = file.filename().string();
  DIR* folder = ::opendir(folder_of(file).c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = ::readdir(folder)) {
    if (is_temporary_name(entry->d_name, file_name)) remove_if_abandoned(::dirfd(folder), entry->d_name);
  }
  ::closedir(folder);
}

}  // namespace brenvix
