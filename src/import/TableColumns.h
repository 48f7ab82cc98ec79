#pragma once
// Which columns of a table (CSV or workbook) hold a fault's numbers: named
// by the header, or chosen by the user (the converter's --columns, the
// window's dialog).

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

enum class TableField { DipDirection, Dip, Strike, Trend, Plunge, Rake, Sense, Remark };
inline constexpr std::size_t TableFieldCount = 8;

// The field's name in --columns and in Kelvane's CSV header ("dip_direction").
std::string_view TableFieldName(TableField field);

struct ColumnChoice {
  std::array<int, TableFieldCount> column{};  // 1-based; 0 where no column holds the field

  int& operator[](TableField field) { return column[static_cast<std::size_t>(field)]; }
  int operator[](TableField field) const { return column[static_cast<std::size_t>(field)]; }
  // A plane (dip direction or strike, and dip) and striae (trend, plunge
  // and sense, or a rake).
  bool Complete() const;
  // "a dip direction or strike column" and so on: what Complete lacks, for a message.
  std::string Missing() const;
};

// The columns the header's cells name, case-insensitive, blanks and hyphens
// read as '_': the names Kelvane's CSV writes and the usual synonyms
// (dipdir, dip_dir, dd, azimuth; comment for remark). The first column of a
// name wins.
ColumnChoice ColumnsNamedBy(std::span<const std::string> header);

// Whether a header cell names a column whose value Kelvane computes from the
// others (line, record, plane, striae, P and T, misfit, status, problems) or
// one of the fields above: such a cell is not copied into the remark.
bool NamesAKnownColumn(std::string_view cell);

// "dip_direction=3,dip=4,trend=5,plunge=6,sense=7"; nothing with `error` set
// for an unknown name, a column that is not a whole number from 1, or a
// name given twice.
std::optional<ColumnChoice> ParseColumnChoice(std::string_view text, std::string& error);

// The choice of `chosen` where it names a column, else the header's.
ColumnChoice Merged(const ColumnChoice& header, const ColumnChoice& chosen);

}  // namespace kelvane
