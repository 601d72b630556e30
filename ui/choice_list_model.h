#pragma once
// The list of a combobox as a model that names its entries when asked: either given names, or
// numbered names (a prefix and 1 .. n) of which none is made until it is shown. Half a million
// numbered entries cost what five do. GUI thread only.
#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace brenvix {

class ChoiceListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit ChoiceListModel(QObject* parent = nullptr);

  // The entries become `names` (UTF-8), in order, repeated ones included.
  void set_names(const std::vector<std::string>& names);
  // The entries become `prefix` followed by 1, 2, .. `count`.
  void set_numbered(const QString& prefix, int count);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  QStringList names_;
  QString prefix_;
  int numbered_ = 0;
};

}  // namespace brenvix
