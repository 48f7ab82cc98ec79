#include "presentation/OutputFormats.h"

#include "conversion/Letters.h"

namespace kelvane {

OutputFormat FormatForFileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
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
  std::string out;
  for (int row = 1; row < grid.RowCount(); ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      if (column != firstColumn) out += separator;
      out += grid.Cell(column, row);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace kelvane
