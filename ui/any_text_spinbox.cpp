#include "ui/any_text_spinbox.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include "ui/char_width.h"

namespace brenvix {

// QAbstractSpinBox without a value type keeps its text as typed: its validator accepts
// everything and it never rewrites the field. Its editingFinished comes from Return and from focus
// loss only, which is exactly when a settings field applies its value.
AnyTextSpinBox::AnyTextSpinBox(QWidget* parent) : QAbstractSpinBox(parent) {
  connect(lineEdit(), &QLineEdit::textChanged, this, &AnyTextSpinBox::text_changed);
  connect(this, &QAbstractSpinBox::editingFinished, this, &AnyTextSpinBox::applied);
}

void AnyTextSpinBox::set_range(double from, double to) {
  range_.from = from;
  range_.to = to;
}

void AnyTextSpinBox::set_increment(double increment) {
  range_.increment = increment;
}

void AnyTextSpinBox::set_width_chars(int chars) {
  width_chars_ = chars;
  updateGeometry();
}

void AnyTextSpinBox::set_text(const QString& text) {
  lineEdit()->setText(text);
}

void AnyTextSpinBox::stepBy(int steps) {
  if (isReadOnly()) return;
  set_text(QString::fromStdString(step_spin_text(text().toStdString(), steps, range_)));
}

QAbstractSpinBox::StepEnabled AnyTextSpinBox::stepEnabled() const {
  // Always both: a text that is no number, or lies outside the range, still steps (to a bound).
  return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

QSize AnyTextSpinBox::sizeHint() const {
  ensurePolished();
  QStyleOptionSpinBox option;
  initStyleOption(&option);
  const QSize field(char_width_pixels(fontMetrics(), width_chars_), lineEdit()->sizeHint().height());
  return style()->sizeFromContents(QStyle::CT_SpinBox, &option, field, this);
}

QSize AnyTextSpinBox::minimumSizeHint() const {
  return sizeHint();
}

}  // namespace brenvix
