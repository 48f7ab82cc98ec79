#include "presentation/ResultGrid.h"

#include <algorithm>

namespace kelvane {

namespace {
constexpr const char* HeaderTexts[ResultGrid::ColumnCount] = {"",   "Fault Plane", "Striae", "az",    "pl",
                                                              "az", "pl",          "Sense",  "Remark"};
}

ResultGrid::ResultGrid() {
  SetRowCount(21);
  ResetGrid();
  for (int column = 1; column < ColumnCount; ++column) rows_[0][column] = HeaderTexts[column];
}

void ResultGrid::SetRowCount(int count) { rows_.resize(static_cast<std::size_t>(std::max(count, 1))); }

void ResultGrid::ResetGrid() {
  for (int row = 1; row < RowCount(); ++row) {
    rows_[row].fill(std::string());
    rows_[row][0] = std::to_string(row);
  }
}

void ResultGrid::NumberRecordRows(int lineCount, int faultCount) {
  SetRowCount(lineCount + 1);
  for (int row = 1; row <= faultCount; ++row) rows_[row][0] = std::to_string(row);
  for (int row = faultCount + 1; row < RowCount(); ++row) rows_[row].fill(std::string());
}

void ResultGrid::ClearColumn(int column) {
  for (int row = 1; row < RowCount(); ++row) rows_[row][column].clear();
}

}  // namespace kelvane
