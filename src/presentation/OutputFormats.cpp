/*
 * Chooses the layout of a saved grid from the file name and builds the whole output as one string.
 * FormatGrid first adds up the bytes and then copies them, so both passes must cover the same
 * cells, separators and line ends.
 */
#include "presentation/OutputFormats.h"

#include <algorithm>

#include "conversion/Letters.h"

namespace kelvane {

OutputFormat FormatForFileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // Looking for the dot only after the last slash keeps a folder's extension out: "a.mvx/list"
  // gives the text table.
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  const std::string extension = dot == std::string_view::npos ? std::string() : UpperCase(name.substr(dot));
  return extension == ".MVX" ? OutputFormat::FaultSlipData : OutputFormat::TextTable;
}

std::string FormatGrid(const ResultGrid& grid, OutputFormat format) {
  const bool table = format == OutputFormat::TextTable;
  const int firstColumn = table ? 1 : 3;
  const int lastColumn = table ? 8 : 7;
  const std::string_view separator = table ? "\t" : "  ";
  // Sized exactly first and filled in place: the largest grid's table is
  // over a megabyte of short cells.
  const auto joins = static_cast<std::size_t>(lastColumn - firstColumn) * separator.size();
  std::size_t size = 0;
  for (int row = 1; row < grid.RowCount(); ++row)
    for (int column = firstColumn; column <= lastColumn; ++column) size += grid.Cell(column, row).size();
  // Besides its cells a row takes its separators and 2 bytes for CR LF: 7 + 2 = 9 for the table, 4
  // * 2 + 2 = 10 for the fault-slip data.
  size += static_cast<std::size_t>(grid.RowCount() - 1) * (joins + 2);
  std::string out(size, '\0');
  char* at = out.data();
  // Copies without a bounds check, relying on the size computed above.
  auto put = [&at](std::string_view bytes) { at = std::copy(bytes.begin(), bytes.end(), at); };
  for (int row = 1; row < grid.RowCount(); ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      if (column != firstColumn) put(separator);
      put(grid.Cell(column, row));
    }
    put("\r\n");
  }
  return out;
}

}  // namespace kelvane
