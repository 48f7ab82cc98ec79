#pragma once
// The two line formats of a saved grid, one line per data row, CR LF ends.

#include <string>
#include <string_view>

#include "presentation/ResultGrid.h"

namespace kelvane {

enum class OutputFormat {
  TextTable,      // columns 1 to 8 joined by TAB
  FaultSlipData,  // columns 3 to 7 joined by two blanks
};

// ".mvx" in any letter case as the extension of the last path component
// gives the fault-slip data file; anything else the text table.
OutputFormat FormatForFileName(std::string_view path);

// Every data row of the grid, cells byte for byte, in the format's layout.
std::string FormatGrid(const ResultGrid& grid, OutputFormat format);

}  // namespace kelvane
