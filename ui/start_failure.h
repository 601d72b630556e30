#pragma once
// The report of a window system that cannot be opened at start-up: one line that names the
// problem, made from the messages the toolkit wrote while it tried. Qt-free.
#include <string>
#include <string_view>
#include <vector>

namespace brenvix {

// One message of the toolkit: its logging category (such as "qt.qpa.xcb") and its text.
struct ToolkitMessage {
  std::string category;
  std::string text;
};

// The line, without the program's name and without a line feed: "cannot open the window
// system: " and the first message of a platform category ("qt.qpa..."), else the first line of
// `fatal_text`; " (DISPLAY is not set)" is added when the reason is about a display and
// `display_set` is false. Line breaks inside the reason become blanks.
std::string window_system_failure(const std::vector<ToolkitMessage>& earlier, std::string_view fatal_text,
                                  bool display_set);

}  // namespace brenvix
