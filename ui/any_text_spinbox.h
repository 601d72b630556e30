#pragma once
// A spinbox whose field takes any text, letters included, like the settings fields users know:
// the text is read only when a handler applies it.
#include <QAbstractSpinBox>

#include "ui/spin_step.h"

namespace brenvix {

class AnyTextSpinBox : public QAbstractSpinBox {
  Q_OBJECT
 public:
  explicit AnyTextSpinBox(QWidget* parent = nullptr);

  // The arrows (and Up/Down, Page Up/Down, the wheel) step within from..to; a typed value is
  // never limited to that range.
  void set_range(double from, double to);
  void set_increment(double increment);
  const SpinRange& range() const { return range_; }

  // Width of the field in characters of the widget's font ('0' wide), plus the arrows.
  void set_width_chars(int chars);

  void set_text(const QString& text);
  void stepBy(int steps) override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // Every change of the shown text: typed, stepped or set.
  void text_changed(const QString& text);
  // Return pressed in the field, or the field lost the keyboard focus; never an arrow step.
  void applied();

 protected:
  StepEnabled stepEnabled() const override;

 private:
  SpinRange range_;
  int width_chars_ = 10;
};

}  // namespace brenvix
