#include "ui/choice_combobox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWheelEvent>

namespace brenvix {

ChoiceComboBox::ChoiceComboBox(bool editable, QWidget* parent) : QComboBox(parent) {
  setEditable(editable);
  if (editable) {
    setInsertPolicy(QComboBox::NoInsert);  // typed text is not added to the list
    setCompleter(nullptr);
    // The toolkit picks the entry equal to the typed text when Return is pressed or the field
    // loses the focus; here typed text stays text.
    disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
  }
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (!list_closing_) return;
    list_closing_ = false;
    emit entry_chosen(index);
  });
}

void ChoiceComboBox::hidePopup() {
  // The list reports its choice right after it asked the box to close it, within the same input
  // event; by the next turn of the event loop nothing more can come from it.
  if (view()->isVisible() && !list_closing_) {
    list_closing_ = true;
    QTimer::singleShot(0, this, [this] { list_closing_ = false; });
  }
  QComboBox::hidePopup();
}

void ChoiceComboBox::keyPressEvent(QKeyEvent* event) {
  const bool opens_list = event->key() == Qt::Key_Down ||
                          (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) ||
                          (!isEditable() && event->key() == Qt::Key_Space);
  if (opens_list) {
    showPopup();
    return;
  }
  const bool steps_choice =
      event->key() == Qt::Key_Up || event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
  // A read-only box would step or search its list with every other key.
  if (steps_choice || !isEditable()) {
    event->ignore();
    return;
  }
  QComboBox::keyPressEvent(event);  // to the line edit
}

void ChoiceComboBox::wheelEvent(QWheelEvent* event) {
  event->ignore();  // on to the widgets around the box, which may scroll
}

void ChoiceComboBox::inputMethodEvent(QInputMethodEvent* event) {
  if (isEditable()) {
    QComboBox::inputMethodEvent(event);
  } else {
    event->ignore();  // a read-only box would search its list for the composed text
  }
}

}  // namespace brenvix
