#pragma once
// A read-only combobox that can also show a value outside its list, such as a hand-edited setting:
// the value is drawn as an ordinary choice would be and is what a screen reader reads, while
// the list stays as it is and offers only its choices. Its value changes only when an entry is
// chosen in its open list (see ChoiceComboBox). GUI thread only.
#include <QString>

#include "ui/choice_combobox.h"

namespace brenvix {

class ValueComboBox : public ChoiceComboBox {
  Q_OBJECT
 public:
  explicit ValueComboBox(QWidget* parent = nullptr);

  // Selects the choice whose text is `text` (exact letter case); a text that is no choice is
  // shown as it is, with no choice selected, until a choice is picked or another value shown.
  void show_value(const QString& text);
  // What the field shows: the current choice, else the value outside the list; for an editable
  // box, its edit text.
  QString shown_text() const;

 protected:
  void initStyleOption(QStyleOptionComboBox* option) const override;

 private:
  QString outside_value_;
};

}  // namespace brenvix
