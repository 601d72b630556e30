#include "ui/value_combobox.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QLineEdit>
#include <QStyleOptionComboBox>

namespace brenvix {
namespace {

// What assistive technology sees of a ValueComboBox: the box's own interface, except that its
// value is the shown text, also when that text is no choice of the list (the toolkit's interface
// reads the current choice only, and so reports an empty value).
class AccessibleValueComboBox : public QAccessibleWidget {
 public:
  explicit AccessibleValueComboBox(ValueComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  int childCount() const override { return box()->isEditable() ? 2 : 1; }

  QAccessibleInterface* child(int index) const override {
    if (index == 0) return QAccessible::queryAccessibleInterface(box()->view());
    if (index == 1 && box()->isEditable()) return QAccessible::queryAccessibleInterface(box()->lineEdit());
    return nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    if (child->object() == box()->view()) return 0;
    if (box()->isEditable() && child->object() == box()->lineEdit()) return 1;
    return -1;
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    if (!box()->isEditable()) return nullptr;
    const QLineEdit* edit = box()->lineEdit();
    const QRect global(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    return global.contains(x, y) ? child(1) : nullptr;
  }

  QString text(QAccessible::Text kind) const override {
    QString text;
    switch (kind) {
      case QAccessible::Name:
#ifndef Q_OS_UNIX
        // Elsewhere a box is named by its label; Unix desktops relate the label and name the box
        // by what it shows.
        text = QAccessibleWidget::text(kind);
        break;
#endif
      case QAccessible::Value:
        text = box()->shown_text();
        break;
      case QAccessible::Accelerator:
        text = QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        break;
      default:
        break;
    }
    return text.isEmpty() ? QAccessibleWidget::text(kind) : text;
  }

  QStringList actionNames() const override {
    return {showMenuAction(), pressAction()};
  }

  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) return;
    if (box()->view()->isVisible()) {
      box()->hidePopup();
    } else {
      box()->showPopup();
    }
  }

  QStringList keyBindingsForAction(const QString&) const override {
    return {};
  }

 private:
  ValueComboBox* box() const {
    return static_cast<ValueComboBox*>(widget());
  }
};

QAccessibleInterface* make_accessible(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(ValueComboBox::staticMetaObject.className())) return nullptr;
  auto* box = qobject_cast<ValueComboBox*>(object);
  return box != nullptr ? new AccessibleValueComboBox(box) : nullptr;
}

}  // namespace

ValueComboBox::ValueComboBox(QWidget* parent) : ChoiceComboBox(/*editable=*/false, parent) {
  [[maybe_unused]] static const bool factory_installed = [] {
    QAccessible::installFactory(make_accessible);
    return true;
  }();
  // A picked choice replaces the value outside the list.
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) outside_value_.clear();
  });
}

void ValueComboBox::show_value(const QString& text) {
  const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0) {
    setCurrentIndex(index);
    return;
  }
  const bool changed = currentIndex() >= 0 || outside_value_ != text;
  setCurrentIndex(-1);
  outside_value_ = text;
  if (!changed) return;
  update();
  QAccessibleValueChangeEvent event(this, text);
  QAccessible::updateAccessibility(&event);
}

QString ValueComboBox::shown_text() const {
  if (isEditable() || currentIndex() >= 0) return currentText();
  return outside_value_;
}

void ValueComboBox::initStyleOption(QStyleOptionComboBox* option) const {
  QComboBox::initStyleOption(option);
  if (!isEditable() && currentIndex() < 0) option->currentText = outside_value_;
}

}  // namespace brenvix
