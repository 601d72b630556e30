#include "ui/choice_list.h"

#include <QComboBox>
#include <QListView>
#include <QSignalBlocker>
#include <algorithm>
#include <climits>

#include "ui/choice_list_model.h"

namespace brenvix {
namespace {

ChoiceListModel* choice_model(QComboBox* combo) {
  if (auto* model = qobject_cast<ChoiceListModel*>(combo->model())) return model;
  auto* model = new ChoiceListModel(combo);
  combo->setModel(model);  // the box deletes the model it made itself
  // Without these the box would measure every entry for its size, and the open list every entry
  // for its layout.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  if (auto* list = qobject_cast<QListView*>(combo->view())) list->setUniformItemSizes(true);
  return model;
}

// Replaces the list with `fill`, keeping the text shown.
template <class Fill>
void replace_list(QComboBox* combo, Fill fill) {
  const QString shown = combo->currentText();
  const QSignalBlocker blocker(combo);
  fill(*choice_model(combo));
  if (combo->isEditable()) {
    combo->setEditText(shown);
  } else {
    combo->setCurrentIndex(combo->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
}

}  // namespace

void set_choice_list(QComboBox* combo, const std::vector<std::string>& values) {
  replace_list(combo, [&values](ChoiceListModel& model) { model.set_names(values); });
}

void set_numbered_choice_list(QComboBox* combo, const QString& prefix, std::size_t count) {
  const int rows = static_cast<int>(std::min<std::size_t>(count, INT_MAX));
  replace_list(combo, [&](ChoiceListModel& model) { model.set_numbered(prefix, rows); });
}

}  // namespace brenvix
