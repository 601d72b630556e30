#pragma once
// A combobox whose value is applied only when the user chooses an entry in its open list.
//
// The closed box never changes its choice by itself: Down (with or without a modifier), F4 and,
// on a read-only box, Space open the list; Up, Page Up, Page Down, the wheel and, on a read-only
// box, Home, End and typed letters do nothing. An editable box keeps typed text as typed: no
// completion, and neither Return nor leaving the field turns it into a choice. A choice made in the
// open list, with a click or with Return on the highlighted entry, emits `entry_chosen` once.
// GUI thread only.
#include <QComboBox>

namespace brenvix {

class ChoiceComboBox : public QComboBox {
  Q_OBJECT
 public:
  // Whether the box takes typed text is fixed here; do not change it later.
  explicit ChoiceComboBox(bool editable, QWidget* parent = nullptr);

  void hidePopup() override;

 signals:
  // The user chose entry `index` in the open list; the box already shows it. Also emitted when the
  // chosen entry is the one shown before.
  void entry_chosen(int index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // Set while the open list closes, until its choice (if any) has arrived: a choice reported at
  // any other time does not come from the list.
  bool list_closing_ = false;
};

}  // namespace brenvix
