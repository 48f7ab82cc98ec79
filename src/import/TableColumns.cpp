/*
 * Turns column names into the ColumnChoice that the table readers index by TableField. A header
 * goes through ColumnsNamedBy, which accepts synonyms and skips cells it does not recognise; the
 * user's text goes through ParseColumnChoice, which stops at the first bad item and returns
 * nothing. In both, 0 means that no column holds the field, so columns count from 1 and a slot can
 * be tested as true or false. Complete then decides whether the choice is enough to read a fault,
 * and Missing words what is lacking.
 */
#include "import/TableColumns.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "conversion/Letters.h"
#include "records/TextLines.h"

namespace kelvane {

namespace {

// In the order of TableField: TableFieldName indexes this by the enum's value, and
// ParseColumnChoice takes a name's position here as its slot.
constexpr std::string_view FieldNames[TableFieldCount] = {"dip_direction", "dip",  "strike", "trend",
                                                          "plunge",        "rake", "sense",  "remark"};

// Each name a header may give a field, in the form Normalized makes.
constexpr std::pair<std::string_view, TableField> Synonyms[] = {
    {"dip_direction", TableField::DipDirection}, {"dipdir", TableField::DipDirection},
    {"dip_dir", TableField::DipDirection},       {"dd", TableField::DipDirection},
    {"azimuth", TableField::DipDirection},       {"dipdirection", TableField::DipDirection},
    {"dip", TableField::Dip},                    {"strike", TableField::Strike},
    {"trend", TableField::Trend},                {"plunge", TableField::Plunge},
    {"rake", TableField::Rake},                  {"sense", TableField::Sense},
    {"remark", TableField::Remark},              {"remarks", TableField::Remark},
    {"comment", TableField::Remark},             {"comments", TableField::Remark},
};

// The columns of Kelvane's CSV computed from the others.
constexpr std::string_view Computed[] = {"line",    "record",   "plane",    "striae", "p_trend",
                                         "p_plunge", "t_trend", "t_plunge", "misfit", "status",
                                         "problems"};

// " Dip-Dir " becomes "dip_dir". Trimming comes first, or the outer blanks would turn into
// underscores too. Two inner blanks give two underscores, which match no synonym.
std::string Normalized(std::string_view cell) {
  std::string name = UpperCase(Trim(cell));
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == ' ' || c == '-') c = '_';
  }
  return name;
}

std::optional<TableField> FieldNamed(std::string_view cell) {
  const std::string name = Normalized(cell);
  for (const auto& [synonym, field] : Synonyms)
    if (name == synonym) return field;
  return std::nullopt;
}

}  // namespace

std::string_view TableFieldName(TableField field) { return FieldNames[static_cast<std::size_t>(field)]; }

bool ColumnChoice::Complete() const {
  const bool plane = ((*this)[TableField::DipDirection] || (*this)[TableField::Strike]) && (*this)[TableField::Dip];
  // A rake needs no sense column, since FaultOfRake derives the sense from it.
  const bool line = ((*this)[TableField::Trend] && (*this)[TableField::Plunge] && (*this)[TableField::Sense]) ||
                    (*this)[TableField::Rake];
  return plane && line;
}

// Empty exactly when Complete is true, so the two conditions must change together. With only dip
// and strike named it gives "trend (or rake), plunge, sense".
std::string ColumnChoice::Missing() const {
  std::vector<std::string> missing;
  if (!(*this)[TableField::DipDirection] && !(*this)[TableField::Strike]) missing.push_back("dip_direction or strike");
  if (!(*this)[TableField::Dip]) missing.push_back("dip");
  if (!(*this)[TableField::Rake]) {
    for (const TableField field : {TableField::Trend, TableField::Plunge, TableField::Sense})
      if (!(*this)[field]) missing.push_back(std::string(TableFieldName(field)) + (field == TableField::Trend ? " (or rake)" : ""));
  }
  std::string text;
  for (std::size_t i = 0; i < missing.size(); ++i) text += (i == 0 ? "" : ", ") + missing[i];
  return text;
}

ColumnChoice ColumnsNamedBy(std::span<const std::string> header) {
  ColumnChoice choice;
  // Runs from right to left so that the leftmost column of a field is written last and stays: for
  // "dip_dir,dd" the slot gets 2, then 1. The test before the decrement also ends the loop for an
  // empty header.
  for (std::size_t c = header.size(); c-- > 0;)
    if (const auto field = FieldNamed(header[c])) choice[*field] = static_cast<int>(c) + 1;
  return choice;
}

bool NamesAKnownColumn(std::string_view cell) {
  const std::string name = Normalized(cell);
  return FieldNamed(cell) || std::find(std::begin(Computed), std::end(Computed), name) != std::end(Computed);
}

std::optional<ColumnChoice> ParseColumnChoice(std::string_view text, std::string& error) {
  ColumnChoice choice;
  // With <= an empty text, or the empty item after a final comma as in "dip=4,", is still examined
  // and refused. After a last item without a comma, start is size + 1 and the loop ends.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view item = text.substr(start, end - start);
    const std::size_t equals = item.find('=');
    const std::string_view name = item.substr(0, equals);
    // Compared exactly, without Normalized or the synonyms: "dd=3" and "Dip=4" are refused.
    const auto field = std::find(std::begin(FieldNames), std::end(FieldNames), name);
    if (equals == std::string_view::npos || field == std::end(FieldNames)) {
      error = "'" + std::string(item) + "' is not NAME=COLUMN with NAME one of dip_direction, dip, strike, trend, "
              "plunge, rake, sense, remark";
      return std::nullopt;
    }
    const std::string_view number = item.substr(equals + 1);
    int column = 0;
    const auto [stop, failure] = std::from_chars(number.data(), number.data() + number.size(), column);
    // The stop check refuses trailing characters, as in "3a"; a number too large for int comes
    // back as a failure, and 0 or "-2" falls to the range test.
    if (number.empty() || failure != std::errc() || stop != number.data() + number.size() || column < 1) {
      error = "column '" + std::string(number) + "' of " + std::string(name) + " is not a whole number from 1";
      return std::nullopt;
    }
    int& slot = choice.column[static_cast<std::size_t>(field - std::begin(FieldNames))];
    // An accepted column is at least 1, so a slot other than 0 means the name came earlier in the
    // text.
    if (slot) {
      error = std::string(name) + " is given twice";
      return std::nullopt;
    }
    slot = column;
    start = end + 1;
  }
  return choice;
}

// Works field by field: a 0 in `chosen` leaves the header's column in place, so `chosen` can
// replace a column but not remove one.
ColumnChoice Merged(const ColumnChoice& header, const ColumnChoice& chosen) {
  ColumnChoice merged = header;
  for (std::size_t i = 0; i < TableFieldCount; ++i)
    if (chosen.column[i]) merged.column[i] = chosen.column[i];
  return merged;
}

}  // namespace kelvane
