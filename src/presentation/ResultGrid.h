#pragma once
// The result grid: the one table of cell texts that the display pass writes,
// the desktop view shows and the writers save. 9 columns by a variable row
// count; cells are addressed (column, row) from 0; row 0 is the header row
// and column 0 holds the row numbers. Cells are bytes, never re-encoded.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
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

  // The empty text for a cell never written. The view stays valid until
  // its row is next written.
  std::string_view Cell(int column, int row) const {
    const Row& r = rows_[static_cast<std::size_t>(row)];
    const std::size_t start = column == 0 ? 0 : r.ends[static_cast<std::size_t>(column) - 1];
    return {r.text.data() + start, r.ends[static_cast<std::size_t>(column)] - start};
  }
  void SetCell(int column, int row, std::string_view text) { SetCells(row, column, {text}); }
  // Writes cells firstColumn, firstColumn + 1, ... of one row at once.
  void SetCells(int row, int firstColumn, std::initializer_list<std::string_view> texts);

  // Numbers data rows 1 to RowCount - 1 and empties their columns 1 to 8.
  void ResetGrid();
  // After a split of `lineCount` lines into `faultCount` records: one row per
  // line, rows 1 to faultCount numbered and every other cell emptied (the
  // display pass fills the record rows), so nothing of an earlier load
  // survives.
  void NumberRecordRows(int lineCount, int faultCount);
  // Empties one column in every data row.
  void ClearColumn(int column);

 private:
  // A row's cells end to end in one string, cell c ending at ends[c]: a
  // fraction of the memory of nine strings, for grids of 32,767 rows.
  struct Row {
    std::string text;
    std::array<std::size_t, ColumnCount> ends{};
  };

  // A row holding only its number.
  static Row NumberedRow(int row);

  std::vector<Row> rows_;
};

}  // namespace kelvane
