// The program as a user runs it, set up for the live plot side by side (bench/live_plot_side_by_side.sh):
//   live_plot_app PORT
// starts the window as brenvix does (settings from brenvix_config.json in the working folder),
// shows the Plot tab, types PORT into the port box and connects. The first numeric row then
// selects Column 1. After 2 s it writes "canvas W H", the plot's size, to standard error. It
// counts the drawings of the time plot's canvas; the first SIGUSR1 notes the count, the second
// writes "redraws N" (the drawings in between) to standard output and ends the process at once,
// so that the caller reads the processor time over the same span.
#include <unistd.h>

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ui/plot/figure_canvas.h"
#include "ui/root_window.h"
#include "ui/settings_variable.h"
#include "ui/theme.h"
#include "window/open_application.h"
#include "window/serial_plotter.h"

namespace {

std::atomic<long> drawings{0};
std::atomic<long> noted{-1};

// Async-signal-safe: atomics, a formatted buffer, write and _exit only.
void on_mark(int) {
  const long now = drawings.load();
  if (noted.load() < 0) {
    noted.store(now);
    return;
  }
  char text[64];
  const int length = std::snprintf(text, sizeof text, "redraws %ld\n", now - noted.load());
  if (length > 0) (void)!::write(STDOUT_FILENO, text, static_cast<std::size_t>(length));
  ::_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: live_plot_app PORT\n");
    return 2;
  }
  std::signal(SIGUSR1, on_mark);
  int qt_argc = 1;
  const std::unique_ptr<QApplication> app = brenvix::open_application(qt_argc, argv);
  brenvix::apply_light_theme(*app);
  auto* root = new brenvix::RootWindow;
  auto* plotter = new brenvix::SerialPlotter(root);
  root->set_close_handler([plotter] { plotter->on_close(); });
  QObject::connect(plotter->canvas, &brenvix::plot::FigureCanvas::drawn, [] { drawings.fetch_add(1); });
  root->show();
  plotter->notebook->setCurrentWidget(plotter->plot_tab);
  plotter->port_var->set(argv[1]);
  plotter->toggle_connection();
  // The plot's size, for the peer's window (standard error, once the window has settled).
  QTimer::singleShot(2000, plotter->canvas, [canvas = plotter->canvas] {
    std::fprintf(stderr, "canvas %d %d\n", canvas->width(), canvas->height());
  });
  app->exec();
  return 0;
}
