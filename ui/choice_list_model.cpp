/*
 * Holds one of two lists at a time: stored names, or a prefix and a count from which data() makes
 * each text on request. A nonzero numbered_ selects the second, so each setter clears the other's
 * state, inside a model reset that makes views read the list again.
 */
#include "ui/choice_list_model.h"

namespace brenvix {

ChoiceListModel::ChoiceListModel(QObject* parent) : QAbstractListModel(parent) {}

void ChoiceListModel::set_names(const std::vector<std::string>& names) {
  beginResetModel();
  names_.clear();
  names_.reserve(static_cast<qsizetype>(names.size()));
  for (const auto& name : names) names_.append(QString::fromStdString(name));
  prefix_.clear();
  numbered_ = 0;
  endResetModel();
}

void ChoiceListModel::set_numbered(const QString& prefix, int count) {
  beginResetModel();
  names_.clear();
  prefix_ = prefix;
  numbered_ = count < 0 ? 0 : count;
  endResetModel();
}

int ChoiceListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;  // a list: no entry has children
  return numbered_ != 0 ? numbered_ : static_cast<int>(names_.size());
}

QVariant ChoiceListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  // Rows count from 0, names from 1: row 4 is the prefix followed by 5.
  if (numbered_ != 0) return QString(prefix_ + QString::number(index.row() + 1));
  return names_[index.row()];
}

}  // namespace brenvix
