#pragma once
// The cells of a workbook's (.xlsx) first sheet, as text: a workbook is a
// zip of XML parts, read with Debian's minizip and expat. The two libraries
// are loaded when the first workbook is opened, not when a program starts,
// as the workbook writer's library is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

struct SheetCell {
  int column = 0;    // 1-based: A is 1
  std::string text;  // a number as the sheet stores it (130.9), a string as UTF-8
};

struct SheetRow {
  int row = 0;  // 1-based, as the sheet numbers it
  std::vector<SheetCell> cells;  // in column order, empty cells left out
};

struct SheetReading {
  enum class Outcome { Read, CannotRead, TooManyRows };
  Outcome outcome = Outcome::Read;
  std::vector<SheetRow> rows;
  std::string reason;  // why it cannot be read
};

// The first sheet of the workbook whose bytes are given; a row numbered
// above `mostRows` refuses it, and so does a part that unpacks to more than
// MostPartBytes (a zip that would fill the memory).
SheetReading ReadFirstSheet(std::string_view workbook, int mostRows);

inline constexpr std::size_t MostPartBytes = std::size_t{256} << 20;

}  // namespace kelvane
