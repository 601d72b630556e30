// Start-up: the main window, the one application object, the close request routed to it, and
// the event loop. The program reads no command-line arguments.
#include <QApplication>
#include <cstdio>
#include <exception>
#include <memory>

#include "ui/platform.h"
#include "ui/root_window.h"
#include "ui/theme.h"
#include "window/open_application.h"
#include "window/serial_plotter.h"

int main(int argc, char** argv) {
  brenvix::reopen_missing_standard_streams();
  brenvix::set_application_identity();
  brenvix::use_executable_folder_for_libraries();
  try {
    int qt_argc = argc > 0 ? 1 : 0;  // the toolkit sees the program name only
    // Without a usable display this reports the problem and ends the process with status 1.
    const std::unique_ptr<QApplication> app = brenvix::open_application(qt_argc, argv);
    brenvix::apply_light_theme(*app);
    auto* root = new brenvix::RootWindow;
    // Parented to the window: it lives as long as the window does.
    auto* plotter = new brenvix::SerialPlotter(root);
    root->set_close_handler([plotter] { plotter->on_close(); });
    root->show();
    app->exec();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brenvix: %s\n", e.what());
    return 1;
  } catch (...) {
    std::fprintf(stderr, "brenvix: unknown error during start-up\n");
    return 1;
  }
  return 0;
}
