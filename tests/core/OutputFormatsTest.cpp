/*
 * Checks how a result grid is written as text in two formats, and how a file name chooses between
 * them. GridOf builds a grid from rows of cells, and ExpectBoth formats that one grid both ways.
 * The text table holds columns 1 to 8 separated by TABs; the fault-slip data holds columns 3 to 7
 * separated by two blanks. Rows end in CR LF in both.
 */
#include <gtest/gtest.h>

#include <string>

#include "presentation/OutputFormats.h"

namespace kelvane {
namespace {

// A grid of one header row and the given data rows (columns 1 to 8).
ResultGrid GridOf(std::initializer_list<std::initializer_list<const char*>> rows) {
  ResultGrid grid;
  // One row more than the data, because row 0 is the header, which neither format writes.
  grid.SetRowCount(static_cast<int>(rows.size()) + 1);
  int row = 1;
  for (const auto& cells : rows) {
    // Column 0 holds the row number; it does not appear in the expected texts.
    grid.SetCell(0, row, std::to_string(row));
    int column = 1;
    for (const char* cell : cells) grid.SetCell(column++, row, cell);
    ++row;
  }
  return grid;
}

void ExpectBoth(const ResultGrid& grid, const std::string& table, const std::string& faultSlip) {
  EXPECT_EQ(FormatGrid(grid, OutputFormat::TextTable), table);
  EXPECT_EQ(FormatGrid(grid, OutputFormat::FaultSlipData), faultSlip);
}

TEST(FormatGrid, WorkedExample) {
  ExpectBoth(GridOf({{"NS60E", "X", "90.0", "60.0", "?", "?", "N", "# site 3"}}),
             "NS60E\tX\t90.0\t60.0\t?\t?\tN\t# site 3\r\n", "90.0  60.0  ?  ?  N\r\n");
}

TEST(FormatGrid, EmptyRowsKeepTheirSeparators) {
  ExpectBoth(GridOf({{}, {"a", "", "", "", "", "", "", "z"}}), "\t\t\t\t\t\t\t\r\na\t\t\t\t\t\t\tz\r\n",
             "        \r\n        \r\n");
}

TEST(FormatGrid, StartUpGridGivesTwentyEmptyLines) {
  std::string table, faultSlip;
  // A new grid already has 20 empty data rows. Each gives 7 TABs for 8 columns, or 4 double blanks
  // for 5 columns.
  for (int i = 0; i < 20; ++i) {
    table += "\t\t\t\t\t\t\t\r\n";
    faultSlip += "        \r\n";
  }
  ExpectBoth(ResultGrid(), table, faultSlip);
}

TEST(FormatGrid, HeaderRowOnlyGivesNoBytes) {
  ResultGrid grid;
  grid.SetRowCount(1);
  ExpectBoth(grid, "", "");
}

TEST(FormatGrid, CellsAreWrittenByteForByte) {
  // A TAB in a remark is written as it is; high bytes are not re-encoded.
  ExpectBoth(GridOf({{"\xE9p", " s ", "1E30", "-0.1", "270", "30", "Normal Fault", "# a\tb  "}}),
             "\xE9p\t s \t1E30\t-0.1\t270\t30\tNormal Fault\t# a\tb  \r\n", "1E30  -0.1  270  30  Normal Fault\r\n");
}

TEST(FormatForFileName, OnlyTheMvxExtensionGivesFaultSlipData) {
  struct Case {
    const char* name;
    OutputFormat format;
  };
  // Letter case does not matter, but the extension has to end the name: a trailing blank, a
  // further extension or a folder called "data.mvx" gives the text table.
  const Case cases[] = {
      {"RESULT.MVX", OutputFormat::FaultSlipData},  {"result.Mvx", OutputFormat::FaultSlipData},
      {"/home/geo/out.mvx", OutputFormat::FaultSlipData}, {"a.b.mvx", OutputFormat::FaultSlipData},
      {"result.mvx.txt", OutputFormat::TextTable},  {"result.txt", OutputFormat::TextTable},
      {"result", OutputFormat::TextTable},          {"/data.mvx/result", OutputFormat::TextTable},
      {"result.mvx ", OutputFormat::TextTable},     {"resultmvx", OutputFormat::TextTable},
      {"result.mv", OutputFormat::TextTable},       {"result.mvxx", OutputFormat::TextTable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatForFileName(c.name), c.format);
  }
}

}  // namespace
}  // namespace kelvane
