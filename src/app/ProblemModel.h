#pragma once
// The problem list as a Qt table model: severity, line, column, message.
// It keeps the list it shows: a load or an edit hands it the new one, in one
// reset, so the view never reads a list it was not told of.

#include <QAbstractTableModel>
#include <memory>

#include "document/Problems.h"

namespace kelvane {

class ProblemModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ProblemModel(QObject* parent = nullptr);

  // Shows `problems` in place of the list shown.
  void Refresh(std::shared_ptr<const ProblemList> problems);
  const Problem& At(int row) const { return problems_->All().at(static_cast<std::size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::shared_ptr<const ProblemList> problems_;
};

}  // namespace kelvane
