#include "ui/root_window.h"

#include <QCloseEvent>
#include <QScreen>

namespace brenvix {

QSize RootWindow::opening_size() const {
  QSize size = sizeHint();
  if (const QScreen* shown_on = screen()) size = size.boundedTo(shown_on->availableGeometry().size());
  return size.expandedTo(minimumSizeHint()).expandedTo(minimumSize());
}

void RootWindow::setVisible(bool visible) {
  // A window the program or the user has sized keeps its size.
  if (visible && !isVisible() && !testAttribute(Qt::WA_Resized)) {
    ensurePolished();
    resize(opening_size());
  }
  QWidget::setVisible(visible);
}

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
