/*
 * Checks the single line that reports why the window system could not be opened.
 * window_system_failure gets the messages logged earlier, the toolkit's final message and whether
 * DISPLAY is set, and prefers the earlier platform messages because they name the cause.
 */
#include "ui/start_failure.h"

#include <gtest/gtest.h>

namespace brenvix {
namespace {

// Two paragraphs, of which only the first may end up in the line.
constexpr const char* kFatal =
    "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
    "application may fix this problem.\n\nAvailable platform plugins are: offscreen, xcb.";

TEST(StartFailure, NamesTheFirstPlatformProblemOnOneLine) {
  struct Case {
    const char* name;
    // Category and text of each message, in the order they came.
    std::vector<ToolkitMessage> earlier;
    bool display_set;
    std::string line;
  };
  // The first message from a qt.qpa category wins, so the "default" one ahead of it is passed
  // over. The DISPLAY note needs both an unset variable and a failed connection: "unknown
  // platform" has it unset too but gets no note.
  const Case cases[] = {
      {"no display",
       {{"qt.qpa.xcb", "could not connect to display "},
        {"qt.qpa.plugin", "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."}},
       false,
       "cannot open the window system: could not connect to display (DISPLAY is not set)"},
      {"unreachable display",
       {{"default", "QStandardPaths: XDG_RUNTIME_DIR not set"},
        {"qt.qpa.xcb", "could not connect to display :987"}},
       true,
       "cannot open the window system: could not connect to display :987"},
      {"unknown platform",
       {{"qt.qpa.plugin", "Could not find the Qt platform plugin \"nosuch\" in \"\""}},
       false,
       "cannot open the window system: Could not find the Qt platform plugin \"nosuch\" in \"\""},
      {"several lines in one message",
       {{"qt.qpa.wayland", "  Failed to create wl_display\n(No such file or directory)  "}},
       true,
       "cannot open the window system: Failed to create wl_display (No such file or directory)"},
      {"no platform message",
       {{"default", "some other warning"}},
       false,
       "cannot open the window system: This application failed to start because no Qt platform plugin could "
       "be "
       "initialized. Reinstalling the application may fix this problem."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = window_system_failure(c.earlier, kFatal, c.display_set);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.find('\n'), std::string::npos);
  }
  // With no messages and an empty final text, the line still has to say something.
  EXPECT_EQ(window_system_failure({}, "", true), "cannot open the window system: the toolkit gave no reason");
}

}  // namespace
}  // namespace brenvix
