#pragma once
// The result grid: the one table of cell texts that the display pass writes,
// the desktop view shows and the writers save. 9 columns by a variable row
// count; cells are addressed (column, row) from 0; row 0 is the header row
// and column 0 holds the row numbers. Cells are bytes, never re-encoded.

#include <array>
#include <string>
#include <vector>

namespace kelvane {

class ResultGrid {
 public:
  static constexpr int ColumnCount = 9;
  static constexpr int RemarkColumn = 8;

  // The start-up grid: 21 rows, rows 1 to 20 numbered, header texts in row 0.
  ResultGrid();

  int RowCount() const { return static_cast<int>(rows_.size()); }
  // Keeps the texts of the rows that remain; new rows are empty. At least 1.
  void SetRowCount(int count);

  // The empty string for a cell never written.
  const std::string& Cell(int column, int row) const { return rows_[row][column]; }
  void SetCell(int column, int row, std::string text) { rows_[row][column] = std::move(text); }

  // Numbers data rows 1 to RowCount - 1 and empties their columns 1 to 8.
  void ResetGrid();
  // After a split of `lineCount` lines into `faultCount` records: one row per
  // line, rows 1 to faultCount numbered, every row after them emptied, so
  // nothing of an earlier load survives there.
  void NumberRecordRows(int lineCount, int faultCount);
  // Empties one column in every data row.
  void ClearColumn(int column);

 private:
  std::vector<std::array<std::string, ColumnCount>> rows_;
};

}  // namespace kelvane
