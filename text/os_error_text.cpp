/*
 * Builds a one-line error report from an error number and, if given, a quoted path. The overload
 * with a path extends the text of the one without.
 */
#include "text/os_error_text.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace brenvix {
namespace {

// strerror_r comes in two flavours (XSI returns a status, GNU returns the text); both are
// handled so that the reentrant call is used either way.
[[maybe_unused]] const char* strerror_result(int status, const char* buffer) {
  return status == 0 ? buffer : "Unknown error";
}
// The GNU call may return a string of its own and leave the buffer unused, so the returned pointer
// is what counts.
[[maybe_unused]] const char* strerror_result(const char* text, const char*) {
  return text;
}

std::string quote_path(std::string_view text) {
  const bool has_single = text.find('\'') != std::string_view::npos;
  const bool has_double = text.find('"') != std::string_view::npos;
  const char quote = has_single && !has_double ? '"' : '\'';
  std::string out(1, quote);
  for (const char c : text) {
    // As a signed char, a UTF-8 byte would be negative and pass the control character test below;
    // unsigned, bytes from 0x80 up are copied unchanged.
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\' || c == quote) {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (b < 0x20 || b == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(b));
      out += escape;
    } else {
      out += c;
    }
  }
  out += quote;
  return out;
}

}  // namespace

std::string os_error_text(int error_number) {
  char buffer[256] = {};
  // Overload resolution on the return type of strerror_r picks the matching helper at compile
  // time.
  const char* text = strerror_result(strerror_r(error_number, buffer, sizeof buffer), buffer);
  return "[Errno " + std::to_string(error_number) + "] " + text;
}

std::string os_error_text(int error_number, const std::filesystem::path& path) {
  return os_error_text(error_number) + ": " + quote_path(path.native());
}

}  // namespace brenvix
