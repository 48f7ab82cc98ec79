/*
 * Serves the grid to a view with both indexes shifted by one: model cell (0, 0) is grid column 1,
 * row 1, because the grid's first row and column are the headers. Nothing is cached, so a change
 * to the grid has to run inside Reset for the view to read it again.
 */
#include "app/GridModel.h"

#include "app/ByteText.h"

namespace kelvane {

GridModel::GridModel(const FaultDocument& document, QObject* parent) : QAbstractTableModel(parent), document_(document) {}

void GridModel::Reset(const std::function<void()>& change) {
  beginResetModel();
  change();
  endResetModel();
}

// A cell has no children, hence 0 under a valid parent. A grid of 11 rows, headers included, gives
// 10.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : document_.Grid().RowCount() - 1; }

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ResultGrid::ColumnCount - 1;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  return TextFromBytes(document_.Grid().Cell(index.column() + 1, index.row() + 1));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  if (role == Qt::ToolTipRole && orientation == Qt::Vertical && section >= 0 && section < document_.FaultCount())
    return QStringLiteral("Line %1").arg(document_.Records()[static_cast<std::size_t>(section) + 1].LineIndex + 1);
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Horizontal)
    return section < columnCount() ? TextFromBytes(document_.Grid().Cell(section + 1, 0)) : QVariant();
  return section < rowCount() ? TextFromBytes(document_.Grid().Cell(0, section + 1)) : QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace kelvane
