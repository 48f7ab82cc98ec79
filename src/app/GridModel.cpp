#include "app/GridModel.h"

#include "app/ByteText.h"

namespace kelvane {

GridModel::GridModel(const ResultGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

void GridModel::Reset(const std::function<void()>& change) {
  beginResetModel();
  change();
  endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.RowCount() - 1; }

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ResultGrid::ColumnCount - 1;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  return TextFromBytes(grid_.Cell(index.column() + 1, index.row() + 1));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Horizontal)
    return section < columnCount() ? TextFromBytes(grid_.Cell(section + 1, 0)) : QVariant();
  return section < rowCount() ? TextFromBytes(grid_.Cell(0, section + 1)) : QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace kelvane
