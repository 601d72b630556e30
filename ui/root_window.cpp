#include "ui/root_window.h"

#include <QCloseEvent>

namespace brenvix {

void RootWindow::closeEvent(QCloseEvent* event) {
  if (!close_handler_) {
    QWidget::closeEvent(event);
    return;
  }
  // The handler decides how the window goes (it destroys it itself).
  event->ignore();
  close_handler_();
}

}  // namespace brenvix
