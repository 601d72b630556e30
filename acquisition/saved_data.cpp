#include "acquisition/saved_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "text/os_error_text.h"
#include "text/utf8_decode.h"

namespace brenvix {
namespace {

namespace fs = std::filesystem;

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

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

// The file a chain of symbolic links ends at (which need not exist yet), so that saving over
// a link writes to its target and keeps the link.
fs::path follow_links(fs::path path) {
  std::error_code error;
  for (int hop = 0; hop < 40 && fs::is_symlink(path, error); ++hop) {
    const fs::path link = fs::read_symlink(path, error);
    if (error) break;
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return path;
}

// ".<name>.<six random letters>" in the target's folder: hidden, and named after the file it
// will become should it ever be left behind by a crash. Long names are cut to stay within the
// file system's name limit.
fs::path temporary_beside(const fs::path& target) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string name = "." + target.filename().native().substr(0, 200) + ".";
  for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
  return target.parent_path() / name;
}

// For what is not a regular file (a device, a pipe), as the user asked: open, write, close.
std::optional<std::string> write_in_place(const fs::path& target, std::string_view text,
                                          const fs::path& shown) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return os_error_text(errno, shown);
  int error = write_all(fd, text);
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) return os_error_text(error, shown);
  return std::nullopt;
}

}  // namespace

bool is_blank_text(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const Utf8Step step = decode_utf8_step(text, pos);
    if (step.fault != Utf8Fault::none || !is_white_space(step.code_point)) return false;
    pos += step.length;
  }
  return true;
}

std::string proposed_file_name(const std::tm& when) {
  char stamp[64];
  const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &when);
  return "serial_data_" + std::string(stamp, length) + ".txt";
}

std::string proposed_file_name(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  return proposed_file_name(local);
}

fs::path with_default_extension(const fs::path& chosen, std::string_view extension) {
  if (chosen.empty() || !chosen.filename().extension().empty()) return chosen;
  fs::path named = chosen;
  named += extension;
  return named;
}

std::string join_entries(const BoundedRing<std::string>& entries) {
  std::size_t length = 0;
  for (const std::string& entry : entries) length += entry.size();
  std::string text;
  text.reserve(length);
  for (const std::string& entry : entries) text += entry;
  return text;
}

std::optional<std::string> save_text_file(const fs::path& path, std::string_view text) {
  const fs::path target = follow_links(path);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return os_error_text(errno, path);
  if (exists && S_ISDIR(existing.st_mode)) return os_error_text(EISDIR, path);
  if (exists && !S_ISREG(existing.st_mode)) return write_in_place(target, text, path);
  // Renaming would replace a file that the user may not write to; refuse it as opening would.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return os_error_text(errno, path);

  fs::path temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = temporary_beside(target.has_parent_path() ? target : fs::path(".") / target);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == 99)) return os_error_text(errno, path);
  }
  int error = 0;
  if (exists && ::fchmod(fd, existing.st_mode & 0777) != 0) error = errno;
  if (error == 0) error = write_all(fd, text);
  // Flushed to the disk before the rename, so that the new name never shows a file whose text
  // is not all there. File systems that cannot flush say EINVAL.
  if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return os_error_text(error, path);
  }
  return std::nullopt;
}

}  // namespace brenvix
