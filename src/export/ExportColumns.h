#pragma once
// The columns of the CSV file and of the workbook: one list, so both hold
// the same columns in the same order.

#include <span>
#include <string>
#include <string_view>

#include "export/ExportedFault.h"

namespace kelvane {

struct ExportCell {
  enum class Kind { Empty, Integer, Decimal, Text };
  Kind kind = Kind::Empty;
  double number = 0;  // an Integer's or a Decimal's value (a Decimal rounded to hundredths)
  std::string text;   // a Text's bytes as valid UTF-8
};

struct ExportColumn {
  std::string_view header;
  ExportCell (*cell)(const ExportedFault& fault);
};

std::span<const ExportColumn> ExportColumns();

}  // namespace kelvane
