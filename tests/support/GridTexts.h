#pragma once
// Reading a grid row back as texts, to compare whole rows at once.

#include <string>
#include <vector>

#include "presentation/ResultGrid.h"

namespace kelvane {

using Row = std::vector<std::string>;

// The cells of a row from `firstColumn` to the Remark column.
inline Row RowTexts(const ResultGrid& grid, int row, int firstColumn = 0) {
  Row texts;
  for (int column = firstColumn; column < ResultGrid::ColumnCount; ++column) texts.emplace_back(grid.Cell(column, row));
  return texts;
}

}  // namespace kelvane
