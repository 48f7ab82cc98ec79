#pragma once
// The faults of an analysis as a table, the largest misfit first: the
// records that fit the stress worst are the ones to look at.

#include <QAbstractTableModel>

#include "analysis/StressAnalysis.h"

namespace kelvane {

class FaultMisfitModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Line, Record, Misfit, Sense, PAxis, TAxis, ColumnCount };

  explicit FaultMisfitModel(QObject* parent = nullptr);

  // One model reset. Without a solution the faults are listed without misfits, in file order.
  void SetAnalysis(const StressAnalysis& analysis, const RecordTable& records);
  int RecordAt(int row) const { return rows_.at(static_cast<std::size_t>(row)).record; }
  // The row of a record, or -1.
  int RowOf(int recordNumber) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct Row {
    int line = 0, record = 0;
    double misfit = -1;  // negative without a solution
    char sense = ' ';
    TrendPlunge p, t;
  };
  std::vector<Row> rows_;
};

}  // namespace kelvane
