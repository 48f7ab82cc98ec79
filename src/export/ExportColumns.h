#pragma once
// The columns of the CSV file and of the workbook: one list, so both hold
// the same columns in the same order.

#include <span>
#include <string_view>

#include "export/ExportedFault.h"

namespace kelvane {

// One cell, pointing into its exported fault.
struct ExportCell {
  enum class Kind { Empty, Integer, Decimal, Text };
  Kind kind = Kind::Empty;
  double number = 0;      // an Integer's or a Decimal's value (a Decimal rounded to hundredths)
  std::string_view text;  // a Text's bytes as typed: the writer makes them valid UTF-8
};

struct ExportColumn {
  std::string_view header;
  ExportCell (*cell)(const ExportedFault& fault);
};

// With `state`, the column "state" after the P and T axes.
std::span<const ExportColumn> ExportColumns(bool state = false);

}  // namespace kelvane
