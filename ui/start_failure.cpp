/*
 * Boils the messages collected while the window system was being opened down to one printable
 * line. The reason is chosen and flattened first, so the test for a display hint sees the very
 * text that is reported.
 */
#include "ui/start_failure.h"

#include <algorithm>
#include <cctype>

namespace brenvix {
namespace {

// `text` on one line and without blanks around it.
std::string one_line(std::string_view text) {
  std::string line;
  bool blank_pending = false;
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      // Stays false until something is written, so leading blanks vanish, and trailing ones never
      // meet a next character: " a\n\tb " gives "a b".
      blank_pending = !line.empty();
      continue;
    }
    if (blank_pending) line += ' ';
    blank_pending = false;
    line += c;
  }
  return line;
}

bool mentions_display(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("display") != std::string::npos;
}

}  // namespace

std::string window_system_failure(const std::vector<ToolkitMessage>& earlier, std::string_view fatal_text,
                                  bool display_set) {
  std::string reason;
  for (const ToolkitMessage& message : earlier) {
    if (message.category.starts_with("qt.qpa")) {
      reason = one_line(message.text);
      // A matching message of blanks alone does not end the search.
      if (!reason.empty()) break;
    }
  }
  if (reason.empty()) reason = one_line(fatal_text.substr(0, fatal_text.find('\n')));
  if (reason.empty()) reason = "the toolkit gave no reason";
  if (!display_set && mentions_display(reason)) reason += " (DISPLAY is not set)";
  return "cannot open the window system: " + reason;
}

}  // namespace brenvix
