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
  const std::size_t last = first + texts.size() - 1;
  const std::size_t start = first == 0 ? 0 : r.ends[first - 1];
  const std::size_t oldEnd = r.ends[last];
  // Cells are mostly written up to the row's end: then nothing follows them.
  const std::string after = r.text.substr(oldEnd);
  std::size_t size = start + after.size();
  for (const std::string_view cell : texts) size += cell.size();
  r.text.resize(start);
  r.text.reserve(size);
  std::size_t column = first;
  for (const std::string_view cell : texts) {
    r.text += cell;
    r.ends[column++] = r.text.size();
  }
  const std::size_t newEnd = r.text.size();
  r.text += after;
  for (; column < ColumnCount; ++column) r.ends[column] = r.ends[column] - oldEnd + newEnd;
}

void ResultGrid::SetRowNumber(int row) {
  char digits[16];
  SetCell(0, row, std::string_view(digits, static_cast<std::size_t>(std::to_chars(digits, std::end(digits), row).ptr - digits)));
}

void ResultGrid::ResetGrid() {
  for (int row = 1; row < RowCount(); ++row) {
    rows_[static_cast<std::size_t>(row)] = Row{};
    SetRowNumber(row);
  }
}

void ResultGrid::NumberRecordRows(int lineCount, int faultCount) {
  SetRowCount(lineCount + 1);
  for (int row = 1; row <= faultCount; ++row) SetRowNumber(row);
  for (int row = faultCount + 1; row < RowCount(); ++row) rows_[static_cast<std::size_t>(row)] = Row{};
}

void ResultGrid::ClearColumn(int column) {
  for (int row = 1; row < RowCount(); ++row) SetCell(column, row, {});
}

}  // namespace kelvane
