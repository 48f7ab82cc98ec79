/*
 * Shows a shared list of problems as a read-only table, one row for each. Refresh swaps the whole
 * list inside a model reset, so views drop their old indexes.
 */
#include "app/ProblemModel.h"

#include <QBrush>

#include "app/ByteText.h"

namespace kelvane {

namespace {
// The order is the order on screen, and the titles in headerData follow it; ColumnCount comes last
// and so equals 4.
enum Column { SeverityColumn, LineColumn, ColumnColumn, MessageColumn, ColumnCount };
}

// Starts with an empty list, because rowCount uses the pointer without a test; Refresh needs a
// list too, never null.
ProblemModel::ProblemModel(QObject* parent) : QAbstractTableModel(parent), problems_(std::make_shared<ProblemList>()) {}

void ProblemModel::Refresh(std::shared_ptr<const ProblemList> problems) {
  beginResetModel();
  problems_ = std::move(problems);
  endResetModel();
}

int ProblemModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(problems_->All().size());
}

int ProblemModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ProblemModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const Problem& problem = At(index.row());
  if (role == Qt::ForegroundRole && index.column() == SeverityColumn) {
    // Indexed by the severity's number, so the colours must keep the enum's order and cover each
    // of its values.
    const QColor colours[] = {Qt::red, QColor(0xb0, 0x6a, 0x00), QColor(0x20, 0x60, 0xc0)};
    return QBrush(colours[static_cast<int>(problem.severity)]);
  }
  if (role == Qt::ToolTipRole && index.column() == MessageColumn)
    return TextFromBytes(problem.message) + " [" + TextFromBytes(problem.code) + "]";
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case SeverityColumn: return TextFromBytes(SeverityName(problem.severity));
    case LineColumn: return problem.line;
    case ColumnColumn: return problem.column;
    default: return TextFromBytes(problem.message);
  }
}

QVariant ProblemModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  const char* titles[] = {"Severity", "Line", "Column", "Message"};
  // The range test comes first, as a section outside 0 to 3 has no title.
  return section >= 0 && section < ColumnCount ? QString(titles[section]) : QVariant();
}

}  // namespace kelvane
