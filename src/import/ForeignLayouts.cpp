/*
 * Keeps the other programs' layouts in one static table and picks an entry by its key, by a file
 * name's extension or by a sample of the content. A pick is a pointer into that table, so it stays
 * valid for the whole run, and null means that nothing matched. The content is judged from the
 * most telling marks to the loosest, a signature, then a header, then the shape of the first data
 * rows, so the order of the tests decides the answer.
 */
#include "import/ForeignLayouts.h"

#include <algorithm>

#include "conversion/Letters.h"
#include "files/FileReading.h"
#include "import/ForeignRows.h"
#include "import/SenseWords.h"
#include "records/TextLines.h"

namespace kelvane {

namespace {

// ForeignLayoutOfContent looks its answers up by key, so a key changed here alone would turn such
// an answer into null.
const ForeignLayout Layouts[] = {
    {"csv", "CSV", ".csv", false, ReadCsvTable},
    {"xlsx", "Excel workbook", ".xlsx", true, ReadWorkbook},
    {"fpl", "TectonicsFP fault planes", ".fpl", false, ReadTectonicsFp},
    {"rgf", "SG2PS", ".rgf", false, ReadSg2ps},
    {"sat", "SATSI", ".sat", false, ReadSatsi},
    {"slk", "Michael's linear inversion", ".slk", false, ReadMichael},
    {"sdr", "Strike, dip, rake", ".sdr", false, ReadStrikeDipRake},
    {"mvx", "Fault-slip data", ".mvx", false, ReadFaultSlipData},
};

bool AllNumbers(const std::vector<ForeignField>& fields, std::size_t first, std::size_t count) {
  if (fields.size() < first + count) return false;
  for (std::size_t i = first; i < first + count; ++i)
    if (!ReadForeignNumber(fields[i].text, true)) return false;
  return true;
}

// A TectonicsFP row separated by commas or semicolons: an SQ of one or two
// digits and four numbers.
bool IsTectonicsFpRow(std::string_view line) {
  // Both separators are tried because the numbers may have decimal commas: 12;120,5;45;30;10 falls
  // into two fields at the comma but into the five wanted at the semicolons.
  for (const char separator : {',', ';'}) {
    const auto fields = FieldsAt(line, separator);
    const std::string_view sq = Trim(fields.front().text);
    if (fields.size() >= 5 && !sq.empty() && sq.size() <= 2 &&
        sq.find_first_not_of("0123456789") == std::string_view::npos && AllNumbers(fields, 1, 4))
      return true;
  }
  return false;
}

// A fault-slip data row: four numbers and a sense.
bool IsFaultSlipDataRow(std::string_view line) {
  const auto fields = FieldsAtBlanks(line);
  return fields.size() >= 5 && AllNumbers(fields, 0, 4) && SenseOfWord(fields[4].text).has_value();
}

bool IsStrikeDipRakeRow(std::string_view line) {
  const auto fields = FieldsAtBlanks(line);
  return fields.size() == 3 && AllNumbers(fields, 0, 3);
}

}  // namespace

std::span<const ForeignLayout> ForeignLayouts() { return Layouts; }

const ForeignLayout* ForeignLayoutNamed(std::string_view key) {
  for (const ForeignLayout& layout : Layouts)
    if (layout.key == key) return &layout;
  return nullptr;
}

const ForeignLayout* ForeignLayoutForFileName(std::string_view path) {
  const std::string name = FileNameOf(path);
  // The last dot counts: a.b.csv gives .csv.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return nullptr;
  const std::string extension = UpperCase(std::string_view(name).substr(dot));
  for (const ForeignLayout& layout : Layouts)
    if (UpperCase(layout.extension) == extension) return &layout;
  return nullptr;
}

const ForeignLayout* ForeignLayoutOfContent(std::string_view bytes) {
  if (bytes.starts_with("PK\x03\x04")) return ForeignLayoutNamed("xlsx");
  // The first lines of the text, up to the fifth data line.
  const std::vector<std::string> lines = SplitIntoLines(bytes.substr(0, 1 << 16));
  // These views point into the strings of `lines`, which must stay unchanged while they are in
  // use.
  std::vector<std::string_view> data;
  bool percent = false, semicolon = false;
  std::string_view first;
  for (const std::string& line : lines) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) continue;
    // The first line that is not blank may be a comment line, which is then tested as the header.
    if (first.empty()) first = line;
    if (trimmed.front() == '%' || trimmed.front() == '#' || trimmed.front() == ';') {
      percent |= trimmed.front() == '%';
      semicolon |= trimmed.front() == ';';
      continue;
    }
    data.push_back(line);
    if (data.size() == 5) break;
  }
  if (first.empty()) return nullptr;
  // A header: SG2PS's reserved names, or a table's names of a plane.
  const auto tabs = FieldsAt(first, '\t');
  bool dataId = false, dipDir = false;
  for (const ForeignField& cell : tabs) {
    dataId |= UpperCase(Trim(cell.text)) == "DATA_ID";
    dipDir |= UpperCase(Trim(cell.text)) == "DIP_DIR";
  }
  // Comes before the table test, which splits at tabs too and could claim the same header.
  if (dataId && dipDir) return ForeignLayoutNamed("rgf");
  for (const char delimiter : {',', ';', '\t'}) {
    std::vector<std::string> cells;
    for (const ForeignField& cell : FieldsAt(first, delimiter)) cells.push_back(cell.text);
    const ColumnChoice named = ColumnsNamedBy(cells);
    if (cells.size() >= 3 && (named[TableField::DipDirection] || named[TableField::Strike]) && named[TableField::Dip])
      return ForeignLayoutNamed("csv");
  }
  // all_of is true for an empty list, so without this return a file of comment lines alone would
  // pass as TectonicsFP.
  if (data.empty()) return nullptr;
  auto all = [&](bool (*row)(std::string_view)) {
    return std::all_of(data.begin(), data.end(), [&](std::string_view line) { return row(line); });
  };
  if (all(IsTectonicsFpRow)) return ForeignLayoutNamed("fpl");
  if (all(IsFaultSlipDataRow) && !percent && !semicolon) return ForeignLayoutNamed("mvx");
  // Michael's rows begin with three numbers as well, so a '%' line has to settle it; without one,
  // rows like 120 45 30 name no layout.
  if (percent && all(IsStrikeDipRakeRow)) return ForeignLayoutNamed("sdr");
  return nullptr;
}

}  // namespace kelvane
