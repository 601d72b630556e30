#include "ui/wheel_focus.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace brenvix {
namespace {

// Lives as a child of the field it watches.
class WheelWithoutFocusFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    auto* field = static_cast<QWidget*>(watched);
    if (field->hasFocus()) return false;
    // Ignored and consumed: the toolkit passes an ignored wheel event on to the parent, which
    // may scroll.
    event->ignore();
    return true;
  }
};

}  // namespace

void step_by_wheel_only_with_focus(QWidget* field) {
  if (field->focusPolicy() == Qt::WheelFocus) field->setFocusPolicy(Qt::StrongFocus);
  field->installEventFilter(new WheelWithoutFocusFilter(field));
}

}  // namespace brenvix
