#pragma once
// The result grid as a Qt table model. It holds a reference to the core's
// grid and makes a QString only for the cells a view asks for. Grid column 0
// (row numbers) and row 0 (header texts) become the model's header data, so
// the view keeps them fixed while the data cells scroll.

#include <QAbstractTableModel>
#include <functional>

#include "document/FaultDocument.h"

namespace kelvane {

class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit GridModel(const FaultDocument& document, QObject* parent = nullptr);

  // Runs `change` on the grid inside one model reset.
  void Reset(const std::function<void()>& change);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const FaultDocument& document_;
};

}  // namespace kelvane
