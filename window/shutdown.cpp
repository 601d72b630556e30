// Closing the window: settings written, pump and reader stopped, port closed, window taken down,
// process ended with status 0. No question is asked.
#include <QApplication>
#include <QWidget>
#include <future>

#include "ui/dialogs.h"
#include "ui/timers.h"
#include "window/serial_plotter.h"

namespace brenvix {

void SerialPlotter::on_close() {
  save_config();
  stop_event.set();
  if (scheduled_update) {
    try {
      timers_->after_cancel(*scheduled_update);
      scheduled_update.reset();
    } catch (...) {
    }
  }
  disconnect_serial();
  // The flag and the close wake the reader at once; one stuck in a read that ignores them must
  // not hold the process.
  if (thread.running()) thread.wait_for(READER_END_TIMEOUT);
  // A decomposition under way ends at its next step; no result is wanted any more.
  drop_analysis_results();
  analysis_worker_.stop();
  drop_rebuild();
  rebuild_worker_.stop();  // a rebuild under way ends within a few thousand entries
  // A file being saved is written to its end: the user asked for it and was not told otherwise.
  for (std::future<void>& save : saves_) save.wait();
  try {
    if (!root.isNull()) {
      QApplication::quit();
      root->hide();
      root->deleteLater();
    }
  } catch (...) {
  }
  exit_process(0);
}

SerialPlotter::~SerialPlotter() {
  // Whatever ends the object, no reader may outlive the queues it appends to, so this waits without
  // a bound. The running program never gets here: closing the window ends the process.
  stop_event.set();
  analysis_worker_.stop();
  rebuild_worker_.stop();
  if (const auto port = serial_port.get()) port->close();
  serial_port.reset();
  if (thread.running()) thread.wait();
}

}  // namespace brenvix
