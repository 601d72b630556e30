// Reading the settings file into a JSON mapping.
#include <fcntl.h>
#include <json/reader.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <memory>
#include <string_view>

#include "acquisition/config_file.h"
#include "text/os_error_text.h"
#include "text/utf8_decode.h"

namespace brenvix {
namespace {

struct FileText {
  std::string text;
  int error = 0;  // errno of the failed step, 0 on success
};

FileText read_whole_file(const std::filesystem::path& path) {
  FileText result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    result.error = errno;
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.error = errno;
  } else if (S_ISDIR(info.st_mode)) {
    // Opening a directory for reading succeeds on POSIX, yet it holds no text.
    result.error = EISDIR;
  }
  char buffer[4096];
  while (result.error == 0) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno != EINTR) result.error = errno;
      continue;
    }
    result.text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return result;
}

// The JSON reader reports each error as "* Line 1, Column 4\n  message\n"; the caller prints one
// line, so the entries become "Line 1, Column 4: message".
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

std::string position_text(std::string_view text, std::size_t at) {
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return "Line " + std::to_string(line) + ", Column " + std::to_string(at - line_start + 1);
}

// Two things that no JSON text holds slip through the reader: it takes a NUL byte for the end of
// the text (so anything after one would pass) and it skips comments inside objects and arrays even
// when told not to. Both are found here first: a NUL anywhere, a slash outside a string.
std::optional<std::string> find_foreign_character(std::string_view text) {
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    return position_text(text, nul) + ": Syntax error: a NUL character is not allowed.";
  }
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;  // the escaped character cannot end the string
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '/') {
      return position_text(text, i) + ": Syntax error: comments are not allowed.";
    }
  }
  return std::nullopt;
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
  builder["skipBom"] = true;  // some editors start every UTF-8 file with a byte order mark
  return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

// Parses `text` as one JSON document; returns the error text on failure.
std::optional<std::string> parse_json(std::string_view text, Json::Value& root) {
  if (auto foreign = find_foreign_character(text)) return foreign;
  std::string errors;
  try {
    if (make_reader()->parse(text.data(), text.data() + text.size(), &root, &errors)) return std::nullopt;
  } catch (const std::exception& e) {
    // Nesting deeper than the reader's stack limit is reported by an exception.
    return std::string(e.what());
  }
  return fold_parse_errors(errors);
}

}  // namespace

ConfigLoad load_config_file(const std::filesystem::path& path) {
  ConfigLoad result;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) return result;

  FileText file = read_whole_file(path);
  if (file.error != 0) {
    result.error = os_error_text(file.error, path);
    return result;
  }
  if (auto bad_text = find_utf8_error(file.text)) {
    result.error = std::move(bad_text);
    return result;
  }
  Json::Value root;
  if (auto parse_error = parse_json(file.text, root)) {
    result.error = std::move(parse_error);
    return result;
  }
  if (root.isObject()) result.mapping = std::move(root);
  return result;
}

}  // namespace brenvix
