/*
 * Lists the analysed faults as a read-only table, worst misfit first. SetAnalysis copies what the
 * cells need into rows_ and sorts it once; data formats a cell from its row on demand, and RowOf
 * and RecordAt translate between records and rows for the panel.
 */
#include "app/FaultMisfitModel.h"

#include <QColor>
#include <algorithm>
#include <cmath>

#include "analysis/AnalysisNet.h"
#include "analysis/MisfitClasses.h"

namespace kelvane {
namespace {

QString LineText(TrendPlunge line) {
  return QString("%1/%2").arg(line.trend, 0, 'f', 1).arg(line.plunge, 0, 'f', 1);
}

}  // namespace

// "2 (4.1°, 97 %)": the state, the misfit to it, the share of resamples that agree; "none" for an outlier.
QString FaultMisfitModel::StateText(const Row& row) {
  // State -2 leaves the cell empty and other negative states read "none". States count from 0, so
  // state 1 with misfit 4.1 and confidence 0.97 reads "2 (4.1°, 97 %)"; a negative confidence
  // drops the share.
  if (row.state == -2) return {};
  QString text = row.state < 0 ? QString("none") : QString::number(row.state + 1);
  text += QString(" (%1\u00B0").arg(row.stateMisfit, 0, 'f', 1);
  if (row.confidence >= 0) text += QString(", %1 %").arg(std::lround(100 * row.confidence));
  return text + ")";
}

FaultMisfitModel::FaultMisfitModel(QObject* parent) : QAbstractTableModel(parent) {}

// The misfits, assignments and confidences are parallel to the faults by index, so rows are filled
// in that order and sorted afterwards. The reset tells views to drop their old indexes.
void FaultMisfitModel::SetAnalysis(const StressAnalysis& analysis, const RecordTable& records) {
  beginResetModel();
  rows_.clear();
  const auto& faults = analysis.faults.faults;
  for (std::size_t i = 0; i < faults.size(); ++i) {
    const AnalysedFault& f = faults[i];
    Row row;
    row.line = f.line;
    row.record = f.recordNumber;
    // Without a solution each misfit is -1, which data shows as a blank cell without a colour.
    row.misfit = analysis.solution ? analysis.solution->misfits[i] : -1;
    // The record number is used directly as an index into the table, so `records` must be the
    // table the analysis was made from, and Sense must not be empty.
    row.sense = records[static_cast<std::size_t>(f.recordNumber)].Sense.front();
    row.p = LineOf(f.axes.p);
    row.t = LineOf(f.axes.t);
    if (analysis.states) {
      row.state = analysis.states->assignment[i];
      row.stateMisfit = analysis.states->misfits[i];
      if (analysis.states->confidence) row.confidence = analysis.states->confidence->assignment[i];
    }
    rows_.push_back(row);
  }
  // The stable sort keeps faults of equal misfit in their original order, so without a solution
  // the whole list stays in it.
  std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.misfit > b.misfit; });
  endResetModel();
}

// Searches linearly, as sorting leaves no relation between record number and row; -1 means the
// record is not among the analysed faults.
int FaultMisfitModel::RowOf(int recordNumber) const {
  const auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.record == recordNumber; });
  return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

int FaultMisfitModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells in a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FaultMisfitModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant FaultMisfitModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Row& row = rows_.at(static_cast<std::size_t>(index.row()));
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role == Qt::DecorationRole && index.column() == Misfit && row.misfit >= 0)
    return QColor::fromRgb(static_cast<QRgb>(MisfitClassColours[static_cast<std::size_t>(MisfitClass(row.misfit))]));
  // Outliers, with state -1, get a colour too; just -2 has none.
  if (role == Qt::DecorationRole && index.column() == State && row.state > -2)
    return QColor::fromRgb(static_cast<QRgb>(StateColour(row.state)));
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case Line: return row.line;
    case Record: return row.record;
    case Misfit: return row.misfit >= 0 ? QString::number(row.misfit, 'f', 1) : QString();
    case Sense: return QString(QChar(row.sense));
    case PAxis: return LineText(row.p);
    case TAxis: return LineText(row.t);
    case State: return StateText(row);
    default: return {};
  }
}

QVariant FaultMisfitModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // The titles must stay in the order of the column enum, since `section` indexes them directly.
  static const char* const titles[] = {"Line", "Record", "Misfit", "Sense", "P", "T", "State"};
  return section >= 0 && section < ColumnCount ? QString(titles[section]) : QVariant();
}

}  // namespace kelvane
