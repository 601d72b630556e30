// Writing the settings file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <random>
#include <string_view>
#include <system_error>

#include "acquisition/config_file.h"
#include "text/number_format.h"
#include "text/os_error_text.h"
#include "text/utf8_decode.h"

namespace brenvix {
namespace {

// `unit` is one UTF-16 code unit (at most 0xFFFF).
void append_u_escape(std::string& out, char32_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  std::size_t pos = 0;
  while (pos < text.size()) {
    const Utf8Step step = decode_utf8_step(text, pos);
    pos += step.length;
    // A byte sequence that is no character becomes U+FFFD, so that the file stays valid JSON.
    const char32_t c = step.fault == Utf8Fault::none ? step.code_point : U'\uFFFD';
    switch (c) {
      case U'"':
        out += "\\\"";
        break;
      case U'\\':
        out += "\\\\";
        break;
      case U'\n':
        out += "\\n";
        break;
      case U'\r':
        out += "\\r";
        break;
      case U'\t':
        out += "\\t";
        break;
      case U'\b':
        out += "\\b";
        break;
      case U'\f':
        out += "\\f";
        break;
      default:
        if (c >= U' ' && c <= U'~') {
          out += static_cast<char>(c);
        } else if (c > 0xFFFF) {
          const char32_t v = c - 0x10000;
          append_u_escape(out, 0xD800 + (v >> 10));
          append_u_escape(out, 0xDC00 + (v & 0x3FF));
        } else {
          append_u_escape(out, c);
        }
    }
  }
  out += '"';
}

std::string json_number(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return format_shortest(value);
}

// Appends `"key": ` with the separator that goes before every member but the first.
void append_key(std::string& out, std::string_view key) {
  if (out.size() > 1) out += ", ";
  append_json_string(out, key);
  out += ": ";
}

void append_member(std::string& out, std::string_view key, std::string_view text) {
  append_key(out, key);
  append_json_string(out, text);
}

void append_member(std::string& out, std::string_view key, long long value) {
  append_key(out, key);
  out += std::to_string(value);
}

void append_member(std::string& out, std::string_view key, bool value) {
  append_key(out, key);
  out += value ? "true" : "false";
}

void append_member(std::string& out, std::string_view key, double value) {
  append_key(out, key);
  out += json_number(value);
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

struct LinkTarget {
  std::filesystem::path file;
  int error = 0;  // errno when the links cannot be followed
};

// The file that `path` ends at after its symbolic links (the last component's, as open() follows
// them); `path` itself when it is no link. A dangling link gives the name it points to.
LinkTarget follow_links(std::filesystem::path path) {
  constexpr int kMaxLinks = 40;  // as the kernel allows
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {path, 0};
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return {path, error.value()};
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return {path, ELOOP};
}

// Writes into something that is not a regular file (a device, a FIFO): no replacing, no waiting
// for a reader. `path` names it in errors.
std::optional<std::string> write_in_place(const std::filesystem::path& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return os_error_text(errno, path);
  const int write_error = write_all(fd, text);
  const int close_error = ::close(fd) == 0 ? 0 : errno;
  if (write_error != 0) return os_error_text(write_error, path);
  if (close_error != 0 && close_error != EINTR) return os_error_text(close_error, path);
  return std::nullopt;
}

// A new, empty file beside `file` that no one else has opened; -1 and errno on failure. Its mode
// is 0666 less the umask, as for any new file.
int create_temporary(const std::filesystem::path& file, std::filesystem::path& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
    temporary = file.parent_path() / ("." + file.filename().string() + suffix);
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

// After the rename the directory entry itself must reach the disk; a failure here cannot undo
// the save, so it is not reported.
void sync_directory(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes `text` to a temporary file beside `file`, flushes it to disk and renames it over `file`.
// `old` is the file being replaced, or null when there is none. `shown` names the file in errors.
std::optional<std::string> replace_file(const std::filesystem::path& file, const struct stat* old,
                                        std::string_view text, const std::filesystem::path& shown) {
  std::filesystem::path temporary;
  const int fd = create_temporary(file, temporary);
  if (fd < 0) return os_error_text(errno, shown);
  int error = old != nullptr ? keep_owner_and_mode(fd, *old) : 0;
  if (error == 0) error = write_all(fd, text);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  // close() reports delayed write errors on some file systems, so its result counts too.
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return os_error_text(error, shown);
  }
  sync_directory(file);
  return std::nullopt;
}

}  // namespace

std::string write_config_text(const ConfigValues& values) {
  std::string out = "{";
  append_member(out, config_key::port, values.port);
  append_member(out, config_key::baudrate, values.baudrate);
  append_member(out, config_key::timestamp_enabled, values.timestamp_enabled);
  append_member(out, config_key::max_text_lines, values.max_text_lines);
  append_member(out, config_key::plot_sample_size, values.plot_sample_size);
  append_member(out, config_key::sampling_freq, values.sampling_freq);
  append_member(out, config_key::plot_xaxis, values.plot_xaxis);
  append_member(out, config_key::fft_scale, values.fft_scale);
  append_member(out, config_key::fft_window, values.fft_window);
  append_member(out, config_key::wavelet_type, values.wavelet_type);
  append_member(out, config_key::wavelet_level, values.wavelet_level);
  append_member(out, config_key::emd_max_imf, values.emd_max_imf);
  out += '}';
  return out;
}

std::optional<std::string> save_config_file(const std::filesystem::path& path, const ConfigValues& values) {
  const std::string text = write_config_text(values);
  const LinkTarget target = follow_links(path);
  if (target.error != 0) return os_error_text(target.error, path);
  struct stat old {};
  const bool exists = ::stat(target.file.c_str(), &old) == 0;
  if (!exists) return replace_file(target.file, nullptr, text, path);
  if (S_ISDIR(old.st_mode)) return os_error_text(EISDIR, path);
  // A device or a FIFO is no file to replace: renaming over it would take it away.
  if (!S_ISREG(old.st_mode)) return write_in_place(path, text);
  // The old file's permissions still have their say, as they would over an in-place write.
  if (::faccessat(AT_FDCWD, target.file.c_str(), W_OK, AT_EACCESS) != 0) return os_error_text(errno, path);
  return replace_file(target.file, &old, text, path);
}

}  // namespace brenvix
