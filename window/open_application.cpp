#include "window/open_application.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "ui/start_failure.h"

namespace brenvix {
namespace {

// The toolkit decides which platform to load (its environment variables, the session type, its
// default) and ends the process through a fatal message when none can be created. Repeating that
// decision here would go out of date with the toolkit; the fatal message itself is the one sure
// sign. So while the application is created, messages are held back instead of printed, and a
// fatal one is turned into our report and an orderly exit before the toolkit can abort.
struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};

std::mutex held_lock;
std::vector<HeldMessage> held;  // guarded by held_lock

void hold_or_report(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const std::string category = context.category != nullptr ? context.category : "";
  if (type != QtFatalMsg) {
    const std::lock_guard lock(held_lock);
    held.push_back({type, category, text});
    return;
  }
  std::vector<ToolkitMessage> earlier;
  {
    const std::lock_guard lock(held_lock);
    for (const HeldMessage& message : held) earlier.push_back({message.category, message.text.toStdString()});
  }
  const char* display = std::getenv("DISPLAY");
  const std::string line =
      window_system_failure(earlier, text.toStdString(), display != nullptr && display[0] != '\0');
  std::fprintf(stderr, "brenvix: %s\n", line.c_str());
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

std::unique_ptr<QApplication> open_application(int& argc, char** argv) {
  const QtMessageHandler previous = qInstallMessageHandler(hold_or_report);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  std::vector<HeldMessage> started;
  {
    const std::lock_guard lock(held_lock);
    started.swap(held);
  }
  for (const HeldMessage& message : started) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
    previous(message.type, context, message.text);
  }
  return application;
}

}  // namespace brenvix
