// Reading the settings file into a JSON mapping.
//
// JsonCpp builds the values, but on its own it reads more than JSON (a lone minus, a plus sign,
// leading zeros, "2.", raw control characters in texts, comments inside containers, a NUL taken
// for the end) and less than a file may hold (a number beyond the range of a double, an escaped
// lone surrogate). So every text first passes a strict check of our own, which refuses the former
// and rewrites the latter into forms JsonCpp reads as meant; JsonCpp then sees only JSON it agrees
// with.
#include <fcntl.h>
#include <json/reader.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <memory>

#include "acquisition/config_file.h"
#include "text/os_error_text.h"
#include "text/utf8_decode.h"

namespace brenvix {
namespace {

// JsonCpp reports each error as "* Line 1, Column 4\n  message\n"; the caller prints one line, so
// the entries become "Line 1, Column 4: message".
std::string fold_parse_errors(std::string_view errors) {
  std::string out;
  bool after_position = false;
  while (!errors.empty()) {
    const std::size_t end = errors.find('\n');
    std::string_view line = errors.substr(0, end);
    errors.remove_prefix(end == std::string_view::npos ? errors.size() : end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    const bool position = line.starts_with("* ");
    if (position) line.remove_prefix(2);
    if (!out.empty()) out += after_position ? ": " : " ";
    out += line;
    after_position = position;
  }
  return out.empty() ? "Syntax error." : out;
}

std::unique_ptr<Json::CharReader> make_reader() {
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  builder["allowComments"] = false;
  builder["allowTrailingCommas"] = false;
  builder["strictRoot"] = false;  // a bare number or text is valid JSON, just not our object
  builder["allowDroppedNullPlaceholders"] = false;
  builder["allowNumericKeys"] = false;
  builder["allowSingleQuotes"] = false;
  builder["failIfExtra"] = true;
  builder["rejectDupKeys"] = false;
  builder["allowSpecialFloats"] = true;
  builder["skipBom"] = false;  // the check has taken the mark off
  builder["stackLimit"] = static_cast<Json::UInt>(2 * kMaxConfigNesting);
  return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

struct FileText {
  std::string text;
  std::optional<std::string> error;
};

// "Not a regular file: 'name'", with the name quoted as in every file error.
std::string not_regular_text(const std::filesystem::path& path) {
  return "Not a regular file" + os_error_text(EINVAL, path).substr(os_error_text(EINVAL).size());
}

// Why a file of this kind is not read, or nullopt for a regular file.
std::optional<std::string> kind_error(const struct stat& info, const std::filesystem::path& path) {
  if (S_ISREG(info.st_mode)) return std::nullopt;
  // Opening a directory for reading succeeds on POSIX, yet it holds no text.
  if (S_ISDIR(info.st_mode)) return os_error_text(EISDIR, path);
  return not_regular_text(path);
}

// The whole content of a regular file. The file is opened without waiting (a FIFO swapped in
// after the first look would otherwise block the open) and checked again once open.
FileText read_regular_file(const std::filesystem::path& path) {
  FileText result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    result.error = os_error_text(errno, path);
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.error = os_error_text(errno, path);
  } else {
    result.error = kind_error(info, path);
  }
  char buffer[4096];
  while (!result.error) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno != EINTR) result.error = os_error_text(errno, path);
      continue;
    }
    result.text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return result;
}

}  // namespace

ConfigLoad read_config_text(std::string_view bytes) {
  ConfigLoad result;
  if (auto bad_text = find_utf8_error(bytes)) {
    result.error = std::move(bad_text);
    return result;
  }
  ConfigJsonCheck checked = check_config_json(bytes);
  if (checked.error) {
    result.error = std::move(checked.error);
    return result;
  }
  Json::Value root;
  std::string errors;
  try {
    const char* begin = checked.json.data();
    if (!make_reader()->parse(begin, begin + checked.json.size(), &root, &errors)) {
      result.error = fold_parse_errors(errors);
      return result;
    }
  } catch (const std::exception& e) {
    result.error = std::string(e.what());
    return result;
  }
  if (root.isObject()) result.mapping = std::move(root);
  return result;
}

ConfigLoad load_config_file(const std::filesystem::path& path) {
  ConfigLoad result;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return result;
  } else if (auto error = kind_error(info, path)) {
    // Known before opening: a device is never opened, a FIFO never waited on.
    result.error = std::move(error);
    return result;
  }
  FileText file = read_regular_file(path);
  if (file.error) {
    result.error = std::move(file.error);
    return result;
  }
  return read_config_text(file.text);
}

}  // namespace brenvix
