/*
 * Keeps the cells of a row in one string with an end offset for each, so changing a cell means
 * rebuilding the row's string and shifting the ends after it. SetCells does this for single cells
 * and runs of cells, while numbering and emptying put whole new rows in place. The loops over data
 * rows start at 1, which preserves the header texts that the constructor writes.
 */
#include "presentation/ResultGrid.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace kelvane {

namespace {
constexpr std::string_view HeaderTexts[ResultGrid::ColumnCount] = {
    "", "Fault Plane", "Striae", "az", "pl", "az", "pl", "Sense", "Remark"};
}

ResultGrid::ResultGrid() {
  SetRowCount(21);
  ResetGrid();
  SetCells(0, 1, {HeaderTexts[1], HeaderTexts[2], HeaderTexts[3], HeaderTexts[4], HeaderTexts[5], HeaderTexts[6],
                  HeaderTexts[7], HeaderTexts[8]});
}

void ResultGrid::SetRowCount(int count) { rows_.resize(static_cast<std::size_t>(std::max(count, 1))); }

void ResultGrid::SetCells(int row, int firstColumn, std::initializer_list<std::string_view> texts) {
  Row& r = rows_[static_cast<std::size_t>(row)];
  const auto first = static_cast<std::size_t>(firstColumn);
  // The list must hold at least one text and end within the nine columns, since this value indexes
  // the ends.
  const std::size_t last = first + texts.size() - 1;
  const std::size_t start = first == 0 ? 0 : r.ends[first - 1];
  const std::size_t oldEnd = r.ends[last];
  std::size_t newEnd = start;
  for (const std::string_view cell : texts) newEnd += cell.size();
  // The row's text made anew in one piece: the cells before, the new ones, those after.
  std::string text(newEnd + (r.text.size() - oldEnd), '\0');
  char* at = std::copy_n(r.text.data(), start, text.data());
  std::size_t column = first;
  for (const std::string_view cell : texts) {
    at = std::copy(cell.begin(), cell.end(), at);
    r.ends[column++] = static_cast<std::size_t>(at - text.data());
  }
  std::copy(r.text.begin() + static_cast<std::ptrdiff_t>(oldEnd), r.text.end(), at);
  // Later cells keep their lengths and only move. With ends 1, 3, 4, writing "xyz" into column 1
  // gives start 1, oldEnd 3 and newEnd 4, so the end of column 2 goes from 4 to 5.
  for (; column < ColumnCount; ++column) r.ends[column] = r.ends[column] - oldEnd + newEnd;
  // The old text is given up only here, so the new cells may be views into this same row.
  r.text = std::move(text);
}

ResultGrid::Row ResultGrid::NumberedRow(int row) {
  char digits[16];
  Row numbered;
  numbered.text.assign(digits, std::to_chars(digits, std::end(digits), row).ptr);
  // Equal ends make columns 1 to 8 empty, as each starts where it stops.
  numbered.ends.fill(numbered.text.size());
  return numbered;
}

void ResultGrid::ResetGrid() {
  for (int row = 1; row < RowCount(); ++row) rows_[static_cast<std::size_t>(row)] = NumberedRow(row);
}

// faultCount must not exceed lineCount, or the numbering would run past the last row.
void ResultGrid::NumberRecordRows(int lineCount, int faultCount) {
  SetRowCount(lineCount + 1);
  for (int row = 1; row <= faultCount; ++row) rows_[static_cast<std::size_t>(row)] = NumberedRow(row);
  for (int row = faultCount + 1; row < RowCount(); ++row) rows_[static_cast<std::size_t>(row)] = Row{};
}

void ResultGrid::ClearColumn(int column) {
  for (int row = 1; row < RowCount(); ++row) SetCell(column, row, {});
}

}  // namespace kelvane
