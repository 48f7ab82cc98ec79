/*
 * Checks the text table behind the results: row 0 holds the headers, column 0 the row numbers, and
 * cells are addressed column first. Resizing, clearing and renumbering each have to leave the
 * header row alone, so the tests look at it again after such calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "presentation/ResultGrid.h"

namespace kelvane {
namespace {

// Starts at column 1 because column 0 may hold a row number.
void ExpectEmptyData(const ResultGrid& grid, int row) {
  for (int column = 1; column < ResultGrid::ColumnCount; ++column)
    EXPECT_EQ(grid.Cell(column, row), "") << column << "," << row;
}

TEST(ResultGrid, StartUpContents) {
  const ResultGrid grid;
  ASSERT_EQ(grid.RowCount(), 21);
  const char* headers[] = {"", "Fault Plane", "Striae", "az", "pl", "az", "pl", "Sense", "Remark"};
  for (int column = 0; column < ResultGrid::ColumnCount; ++column) EXPECT_EQ(grid.Cell(column, 0), headers[column]);
  for (int row = 1; row <= 20; ++row) {
    EXPECT_EQ(grid.Cell(0, row), std::to_string(row));
    ExpectEmptyData(grid, row);
  }
}

TEST(ResultGrid, RowCountKeepsTheRemainingRows) {
  ResultGrid grid;
  grid.SetCell(3, 2, "kept");
  grid.SetCell(3, 5, "dropped");
  // Three rows are rows 0 to 2, so row 5 is lost here and comes back empty when the table grows
  // again.
  grid.SetRowCount(3);
  grid.SetRowCount(30);
  EXPECT_EQ(grid.RowCount(), 30);
  EXPECT_EQ(grid.Cell(3, 2), "kept");
  EXPECT_EQ(grid.Cell(3, 5), "");
  EXPECT_EQ(grid.Cell(0, 25), "");  // never written
  // The header row cannot be removed: a count of 0 leaves one row.
  grid.SetRowCount(0);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.Cell(1, 0), "Fault Plane");
}

TEST(ResultGrid, ResetNumbersAndEmptiesTheDataRows) {
  ResultGrid grid;
  grid.SetRowCount(25);
  grid.SetCell(8, 22, "remark");
  grid.ResetGrid();
  EXPECT_EQ(grid.Cell(0, 24), "24");
  ExpectEmptyData(grid, 22);
  EXPECT_EQ(grid.Cell(8, 0), "Remark");
}

TEST(ResultGrid, ClearingLeavesTheHeaderRow) {
  ResultGrid grid;
  grid.SetCell(8, 1, "a");
  grid.SetCell(8, 20, "b");
  grid.SetCell(7, 20, "N");
  grid.ClearColumn(ResultGrid::RemarkColumn);
  EXPECT_EQ(grid.Cell(8, 1), "");
  EXPECT_EQ(grid.Cell(8, 20), "");
  EXPECT_EQ(grid.Cell(7, 20), "N");
  EXPECT_EQ(grid.Cell(8, 0), "Remark");

  // With 20 lines and no records, the data rows lose their numbers as well as their texts.
  grid.NumberRecordRows(20, 0);
  EXPECT_EQ(grid.Cell(0, 1), "");
  EXPECT_EQ(grid.Cell(7, 20), "");
  EXPECT_EQ(grid.Cell(1, 0), "Fault Plane");
}

}  // namespace
}  // namespace kelvane
