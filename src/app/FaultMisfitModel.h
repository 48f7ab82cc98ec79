#pragma once
// The faults of an analysis as a table, the largest misfit first: the
// records that fit the stress worst are the ones to look at. With several
// stresses, each fault's state (in its colour), its misfit to it and how
// sure the assignment is.

#include <QAbstractTableModel>

#include "analysis/StressAnalysis.h"

namespace kelvane {

class FaultMisfitModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Line, Record, Misfit, Sense, PAxis, TAxis, State, ColumnCount };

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
    int state = -2;          // -2 without states, -1 an outlier
    double stateMisfit = 0;  // degrees
    double confidence = -1;  // 0 to 1; negative before the bootstrap
  };
  static QString StateText(const Row& row);
  std::vector<Row> rows_;
};

}  // namespace kelvane
