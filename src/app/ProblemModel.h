#pragma once
// The problem list as a Qt table model: severity, line, column, message.
// It reads the document's list, which a load replaces: one reset per load.

#include <QAbstractTableModel>

#include "document/Problems.h"

namespace kelvane {

class ProblemModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ProblemModel(const ProblemList& problems, QObject* parent = nullptr);

  // The list has been replaced.
  void Refresh();
  const Problem& At(int row) const { return problems_.All()[static_cast<std::size_t>(row)]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const ProblemList& problems_;
};

}  // namespace kelvane
