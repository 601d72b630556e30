#include "ui/choice_list.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace brenvix {

void set_choice_list(QComboBox* combo, const std::vector<std::string>& values) {
  const QString shown = combo->currentText();
  const QSignalBlocker blocker(combo);
  combo->clear();
  for (const auto& value : values) combo->addItem(QString::fromStdString(value));
  if (combo->isEditable()) {
    combo->setEditText(shown);
  } else {
    combo->setCurrentIndex(combo->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
}

}  // namespace brenvix
