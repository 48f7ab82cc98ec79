/*
 * Runs any bytes through splitting, conversion, display and formatting, and returns a description
 * of the first broken rule, or an empty string. CheckPipeline splits the bytes once and calls
 * CheckOneLoad for each combination of options. That function starts from a copy of an earlier
 * load, runs the stages in their order, and passes the resulting Document to CheckGrid,
 * CheckProblems and CheckOutputs. These compare the grid, the problems and the output bytes with
 * the source lines and the records. A change of display options and back is checked last, on the
 * same converted records.
 */
#include "PipelineInvariants.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "conversion/ConversionPass.h"
#include "presentation/OutputFormats.h"
#include "presentation/ShowRecords.h"
#include "document/FaultDocument.h"
#include "document/Problems.h"
#include "records/SplitLines.h"
#include "records/TextLines.h"
#include "records/TokenSpans.h"

namespace kelvane {

namespace {

// The state a load starts from: the grid and records of an earlier, longer file.
struct Document {
  // Records are checked from index 1 on, so a record's number, its table index and its grid row
  // are the same number.
  RecordTable records;
  ResultGrid grid;
  int faultCount = 0;
};

// Built once and copied for each check. An input of fewer than 40 lines then meets a grid with
// more rows than it needs, and anything the stages fail to clear shows up in CheckGrid.
const Document& EarlierLoad() {
  static const Document earlier = [] {
    Document document;
    const std::vector<std::string> lines(40, "NS60E 30/40 N # earlier file");
    // The table already has a size when the split starts, and it is smaller than the number of
    // lines.
    document.records.resize(20);
    document.faultCount = SplitLines(lines, document.records);
    document.grid.NumberRecordRows(static_cast<int>(lines.size()), document.faultCount);
    ConvertRecords(document.records, document.faultCount, Options{});
    ShowRecords(document.records, document.faultCount, Options{}, document.grid);
    return document;
  }();
  return earlier;
}

// Two separators, two projection settings, two precisions and three conventions give 24
// combinations, with the convention changing fastest.
std::vector<Options> EveryOptionCombination() {
  std::vector<Options> all;
  for (char separator : {'.', ','})
    for (bool projection : {true, false})
      for (Precision precision : {Precision::Integer, Precision::Float})
        for (auto convention : {OrientationConvention::DipDirection, OrientationConvention::RightHandRule,
                                OrientationConvention::LeftHandRule})
          all.push_back(Options{precision, convention, projection, separator});
  return all;
}

std::string OptionsText(const Options& options) {
  // Indexed by the value of the convention, so the names have to stay in the order of the
  // enumeration.
  constexpr const char* ConventionNames[] = {"dd", "rhr", "lhr"};
  return std::string("precision ") + (options.precision == Precision::Integer ? "int" : "float") + ", convention " +
         ConventionNames[static_cast<int>(options.convention)] + ", projection " +
         (options.projectStriae ? "on" : "off") + ", separator '" + options.decimalSeparator + "'";
}

std::string RowProblem(int row, const std::string& what) { return "row " + std::to_string(row) + ": " + what; }

// Length of the run of digits that starts at `from`: "12.3" gives 2 from 0 and 1 from 3. A start
// at the end of the text gives 0.
std::size_t CountDigits(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end - from;
}

// An angle cell that was read holds one of AngleText's forms: fixed point
// with the precision's decimals and at most six significant digits, or for
// seven or more integer digits "d[.ddddd]E<power>" without trailing zeros.
// Never a negative zero.
bool IsAngleText(std::string_view cell, const Options& options) {
  const char separator = options.decimalSeparator;
  // The sign is dropped before the form is judged, so "-0" passes here; CheckRecordRow refuses it
  // through IsNegativeZero.
  if (!cell.empty() && cell.front() == '-') cell.remove_prefix(1);
  const std::size_t integer = CountDigits(cell, 0);
  // A leading zero may only stand alone: "0.5" goes on, "05" is refused. A text without a leading
  // digit, such as "?", ends here too.
  if (integer == 0 || (integer > 1 && cell[0] == '0')) return false;
  const std::size_t exponentAt = cell.find('E');
  if (exponentAt != std::string_view::npos) {
    const std::string_view power = cell.substr(exponentAt + 1);
    const std::string_view mantissa = cell.substr(0, exponentAt);
    // Either one digit, or a digit, the separator and one to five decimals, which makes 3 to 7
    // characters. "1.23457" fits with its six significant digits; "1.20" fails on its trailing
    // zero.
    const bool mantissaOk = mantissa.size() == 1 ||
                            (mantissa.size() >= 3 && mantissa.size() <= 7 && mantissa[1] == separator &&
                             CountDigits(mantissa, 2) == mantissa.size() - 2 && mantissa.back() != '0');
    // Seven integer digits mean a power of at least 6, as in "1E6" for 1,000,000. A power of two
    // or more digits is above that anyway and only must not start with 0.
    return integer == 1 && cell[0] != '0' && mantissaOk && !power.empty() &&
           CountDigits(power, 0) == power.size() && power[0] != '0' && (power.size() > 1 || power[0] >= '6');
  }
  if (integer > 6) return false;
  if (options.precision == Precision::Integer) return integer == cell.size();
  // The float precision has exactly one decimal, so the cell is two characters longer than its
  // integer part: "123.4" has 3 + 2.
  if (cell.size() != integer + 2 || cell[integer] != separator || CountDigits(cell, integer + 1) != 1) return false;
  // Six integer digits use up all significant digits, so the decimal can only be 0: "123456.0"
  // passes and "123456.7" does not.
  return integer < 6 || cell.back() == '0';
}

bool IsNegativeZero(std::string_view cell, char separator) {
  return cell == "-0" || cell == std::string("-0") + separator + "0";
}

// The value of an angle text, read back.
double AngleValue(std::string text, char separator) {
  // strtod in the C locale reads only a full stop as decimal point, so "12,5" becomes "12.5"
  // first. The text is a parameter by value, and the caller's stays unchanged.
  for (char& c : text)
    if (c == separator) c = '.';
  return std::strtod(text.c_str(), nullptr);
}

// The notes that the conversion pass may put in front of a remark; a misfit
// is an angle text from 0 to 90.
bool IsNoteSequence(std::string_view notes, const Options& options) {
  constexpr std::string_view MisfitNote = "Misfit=";
  // Each turn cuts one known note off the front, in whatever order they come, until nothing is
  // left. An empty sequence is accepted.
  while (!notes.empty()) {
    if (notes.starts_with(SenseErrorNote)) {
      notes.remove_prefix(SenseErrorNote.size());
    } else if (notes.starts_with(StriaeErrorNote)) {
      notes.remove_prefix(StriaeErrorNote.size());
    } else if (notes.starts_with(MisfitNote)) {
      // The blank that ends a misfit is part of the note: "Misfit=12 " is cut off whole, and
      // without the blank the sequence is refused.
      const std::size_t blank = notes.find(' ');
      if (blank == std::string_view::npos) return false;
      const std::string misfit(notes.substr(MisfitNote.size(), blank - MisfitNote.size()));
      const double value = AngleValue(misfit, options.decimalSeparator);
      // The range alone would not do, because strtod gives 0 for a text it cannot read; the form
      // of the text is therefore tested as well.
      if (!IsAngleText(misfit, options) || !(value >= 0 && value <= 90)) return false;
      notes.remove_prefix(blank + 1);
    } else {
      return false;
    }
  }
  return true;
}

// `converted`: the options of the conversion pass (misfit notes); `options`: of the display.
std::string CheckRecordRow(const std::vector<std::string>& lines, const Tdata& record, int row,
                           const ResultGrid& grid, const Options& converted, const Options& options) {
  if (grid.Cell(0, row) != std::to_string(row)) return RowProblem(row, "not numbered");
  // Tested before the index is used to fetch the line below.
  if (record.LineIndex < 0 || record.LineIndex >= static_cast<int>(lines.size()))
    return RowProblem(row, "line index out of range");
  const std::string_view line = Trim(lines[static_cast<std::size_t>(record.LineIndex)]);
  if (line.empty() || line.front() == '#') return RowProblem(row, "record from a blank or comment line");
  // An empty token is found in any line, so a record that lacks one passes.
  for (const std::string* token : {&record.PlaneText, &record.StriaeText, &record.Sense})
    if (line.find(*token) == std::string_view::npos) return RowProblem(row, "token not taken from its line");
  const std::size_t hash = line.find('#');
  const std::string_view remark = hash == std::string_view::npos ? std::string_view() : line.substr(hash);
  const std::string& shown = record.Remark;
  // The size is compared first because the subtraction is unsigned and would wrap for a shown
  // remark shorter than the one in the line.
  if (shown.size() < remark.size() || shown.compare(shown.size() - remark.size(), remark.size(), remark) != 0)
    return RowProblem(row, "remark not kept byte for byte");
  // Whatever stands before the line's own remark has to be notes: "Misfit=3 # x" with the remark
  // "# x" leaves "Misfit=3 ". They are judged by the options of the conversion, since a display
  // change does not write them again.
  if (!IsNoteSequence(std::string_view(shown).substr(0, shown.size() - remark.size()), converted))
    return RowProblem(row, "text before the remark other than error notes and misfits of 0 to 90");
  if (grid.Cell(1, row) != record.PlaneText || grid.Cell(2, row) != record.StriaeText ||
      grid.Cell(7, row) != record.Sense || grid.Cell(8, row) != record.Remark)
    return RowProblem(row, "token, sense or remark cell differs from the record");
  if (record.PlaneValid && !(std::isfinite(record.DipDirection) && std::isfinite(record.Dip)))
    return RowProblem(row, "plane read with a value that is not finite");
  if (record.StriaeValid && !(std::isfinite(record.StriaeTrend) && std::isfinite(record.StriaePlunge)))
    return RowProblem(row, "striae read with a value that is not finite");
  // Columns 3 and 4 depend on the plane, 5 and 6 on the striae. Each pair shows "?" when its part
  // was not read, whatever the other pair holds.
  for (int column = 3; column <= 6; ++column) {
    const bool read = column <= 4 ? record.PlaneValid : record.StriaeValid;
    const std::string_view cell = grid.Cell(column, row);
    if (read ? !IsAngleText(cell, options) || IsNegativeZero(cell, options.decimalSeparator) : cell != "?")
      return RowProblem(row, "column " + std::to_string(column) + " holds '" + std::string(cell) + "'");
  }
  return "";
}

std::string CheckGrid(const std::vector<std::string>& lines, const Document& document, const Options& converted,
                      const Options& options) {
  const ResultGrid& grid = document.grid;
  // One row for each line, plus the header in row 0. This and the record count are settled first
  // because the loops below index by them.
  if (grid.RowCount() != static_cast<int>(lines.size()) + 1) return "row count is not lines + 1";
  if (document.faultCount < 0 || document.faultCount > static_cast<int>(lines.size())) return "record count";
  // A newly constructed grid supplies the expected header texts.
  static const ResultGrid startUp;
  for (int column = 0; column < ResultGrid::ColumnCount; ++column)
    if (grid.Cell(column, 0) != startUp.Cell(column, 0)) return "header row changed";
  for (int row = 1; row <= document.faultCount; ++row) {
    const Tdata& record = document.records[static_cast<std::size_t>(row)];
    // Strictly rising indices mean that records keep the order of the file and that no line gives
    // two records.
    if (row > 1 && record.LineIndex <= document.records[static_cast<std::size_t>(row) - 1].LineIndex)
      return RowProblem(row, "line indices out of order");
    std::string problem = CheckRecordRow(lines, record, row, grid, converted, options);
    if (!problem.empty()) return problem;
  }
  // Blank and comment lines give no record, so rows can be left over at the end. With 5 lines and
  // 3 records, rows 4 and 5 must be empty in every column, the row number included.
  for (int row = document.faultCount + 1; row < grid.RowCount(); ++row)
    for (int column = 0; column < ResultGrid::ColumnCount; ++column)
      if (!grid.Cell(column, row).empty()) return RowProblem(row, "past the last record, not empty");
  return "";
}

// Both formats: one CR LF line per data row, cells joined by their separators.
std::string CheckOutputs(const ResultGrid& grid) {
  struct Layout {
    OutputFormat format;
    int firstColumn, lastColumn;
    std::size_t separatorSize;
  };
  // The table joins columns 1 to 8 with one byte, the fault-slip data columns 3 to 7 with two.
  for (const Layout& layout : {Layout{OutputFormat::TextTable, 1, 8, 1}, Layout{OutputFormat::FaultSlipData, 3, 7, 2}}) {
    const std::string bytes = FormatGrid(grid, layout.format);
    std::size_t expectedSize = 0;
    for (int row = 1; row < grid.RowCount(); ++row) {
      for (int column = layout.firstColumn; column <= layout.lastColumn; ++column)
        expectedSize += grid.Cell(column, row).size();
      // There is one separator fewer than columns, and the line end adds 2: 7 × 1 + 2 = 9 bytes a
      // row for the table, 4 × 2 + 2 = 10 for the fault-slip data.
      expectedSize += layout.separatorSize * static_cast<std::size_t>(layout.lastColumn - layout.firstColumn) + 2;
    }
    if (bytes.size() != expectedSize) return "output of the wrong size";
    std::size_t lineEnds = 0;
    // The search goes on two bytes further, past the whole CR LF. A lone CR or LF, also as the
    // very last byte, fails the comparison.
    for (std::size_t at = bytes.find_first_of("\r\n"); at != std::string::npos; at = bytes.find_first_of("\r\n", at + 2)) {
      if (bytes.compare(at, 2, "\r\n") != 0) return "a line end other than CR LF in the output";
      ++lineEnds;
    }
    if (lineEnds != static_cast<std::size_t>(grid.RowCount() - 1)) return "output line count differs from the rows";
  }
  return "";
}

bool SameConversion(const Tdata& a, const Tdata& b) {
  // NaN is unequal to itself, so two NaN angles are counted as the same explicitly; otherwise
  // identical records could be reported as different.
  auto same = [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); };
  return a.Remark == b.Remark && a.PlaneValid == b.PlaneValid && a.StriaeValid == b.StriaeValid &&
         same(a.DipDirection, b.DipDirection) && same(a.Dip, b.Dip) && same(a.StriaeTrend, b.StriaeTrend) &&
         same(a.StriaePlunge, b.StriaePlunge);
}

// The problem list agrees with the records: each problem lies inside its
// record's line, a record has an error exactly when it shows "?" or carries
// an error note, and the source view's spans are the record's tokens.
std::string CheckProblems(const std::vector<std::string>& lines, const Document& document,
                          const ProblemList& problems) {
  for (const Problem& problem : problems.All()) {
    // The record number is tested before it is used as an index.
    if (problem.recordNumber < 1 || problem.recordNumber > document.faultCount) return "problem of no record";
    const Tdata& record = document.records[static_cast<std::size_t>(problem.recordNumber)];
    const std::string& line = lines[static_cast<std::size_t>(record.LineIndex)];
    if (problem.line != record.LineIndex + 1) return RowProblem(problem.recordNumber, "problem on another line");
    // Columns count from 1: column 7 with length 5 covers offsets 6 to 10 and needs a line of at
    // least 11 bytes. A length of 0 is allowed, even just behind the last character.
    if (problem.column < 1 || problem.length < 0 ||
        static_cast<std::size_t>(problem.column - 1 + problem.length) > line.size())
      return RowProblem(problem.recordNumber, "problem outside its line");
    if (problem.code.empty() || problem.message.empty()) return RowProblem(problem.recordNumber, "problem unnamed");
  }
  for (int row = 1; row <= document.faultCount; ++row) {
    const Tdata& record = document.records[static_cast<std::size_t>(row)];
    bool hasError = false;
    for (const Problem& problem : problems.OfRecord(row)) {
      if (problem.recordNumber != row) return RowProblem(row, "another record's problem");
      // Only errors count here; a problem of another severity may belong to a usable record.
      hasError |= problem.severity == Severity::Error;
    }
    const bool unusable = !record.PlaneValid || !record.StriaeValid ||
                          record.Remark.find(SenseErrorNote) != std::string::npos ||
                          record.Remark.find(StriaeErrorNote) != std::string::npos;
    // A remark may itself hold a note's text; only a usable record without one is judged then.
    if (hasError && !unusable) return RowProblem(row, "an error on a usable record");
    if (unusable && !hasError && (!record.PlaneValid || !record.StriaeValid))
      return RowProblem(row, "a record shown with '?' has no error");
    const std::string& line = lines[static_cast<std::size_t>(record.LineIndex)];
    // Indexed by the value of the role, so the first three roles have to be plane, striae and
    // sense. A role without a span leaves its text empty, which matches an empty token, and any
    // remark ends with an empty text.
    std::string texts[4];
    for (const TokenSpan& span : TokenSpans(line))
      if (span.role != TokenRole::Comment) texts[static_cast<int>(span.role)] = line.substr(span.offset, span.length);
    if (texts[0] != record.PlaneText || texts[1] != record.StriaeText || texts[2] != record.Sense ||
        !record.Remark.ends_with(texts[3]))
      return RowProblem(row, "token spans differ from the record's tokens");
  }
  return "";
}

// The other display options: the opposite precision and the next convention.
Options OtherDisplay(Options options) {
  // The separator and the projection stay as they were. The convention goes round: 0 to 1, 1 to 2,
  // 2 back to 0.
  options.precision = options.precision == Precision::Integer ? Precision::Float : Precision::Integer;
  options.convention = static_cast<OrientationConvention>((static_cast<int>(options.convention) + 1) % 3);
  return options;
}

std::string CheckOneLoad(const std::vector<std::string>& lines, const Options& options) {
  // A fresh copy for each combination, so that no check sees what the one before it left behind.
  Document document = EarlierLoad();
  document.faultCount = SplitLines(lines, document.records);
  document.grid.NumberRecordRows(static_cast<int>(lines.size()), document.faultCount);
  // The reasons gathered beside the conversion change nothing of it.
  RecordTable unreported = document.records;
  // The copy was taken between split and conversion, because ConvertRecords changes its table in
  // place. Both conversions thus start from the same records, and only the report differs.
  ConvertRecords(unreported, document.faultCount, options);
  ConversionReport report;
  ConvertRecords(document.records, document.faultCount, options, &report);
  for (int row = 1; row <= document.faultCount; ++row)
    if (!SameConversion(unreported[static_cast<std::size_t>(row)], document.records[static_cast<std::size_t>(row)]))
      return RowProblem(row, "converted otherwise when its reasons are gathered");
  ShowRecords(document.records, document.faultCount, options, document.grid);
  // Comes before the other checks: CheckProblems uses each record's line index to fetch a line,
  // and CheckGrid has by then shown the indices to be in range.
  std::string problem = CheckGrid(lines, document, options, options);
  if (problem.empty())
    problem = CheckProblems(lines, document, FindProblems(lines, document.records, document.faultCount, report, options));
  if (problem.empty()) problem = CheckOutputs(document.grid);
  if (!problem.empty()) return problem;

  // A change of display option and back gives the same grid again.
  const ResultGrid shown = document.grid;
  const Options other = OtherDisplay(options);
  // Only the display is renewed, from records converted with the first options. CheckGrid
  // therefore gets both sets: the first for the notes, the other for the angle cells.
  RedisplayRecords(document.records, document.faultCount, other, document.grid);
  problem = CheckGrid(lines, document, options, other);
  if (!problem.empty()) return "after a display change to " + OptionsText(other) + ": " + problem;
  RedisplayRecords(document.records, document.faultCount, options, document.grid);
  // Compares every cell with the first display, header and empty rows included, so a rounding
  // carried over from the other precision would be noticed.
  for (int row = 0; row < shown.RowCount(); ++row)
    for (int column = 0; column < ResultGrid::ColumnCount; ++column)
      if (shown.Cell(column, row) != document.grid.Cell(column, row))
        return RowProblem(row, "differs after a display change and back");
  return "";
}

}  // namespace

std::string CheckPipeline(std::string_view bytes) {
  const std::vector<std::string> lines = SplitIntoLines(bytes);
  // The length is given because a plain literal would end at the NUL and leave it out of the
  // search.
  for (const std::string& line : lines)
    if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) return "a line holds CR, LF or NUL";
  if (lines.size() > static_cast<std::size_t>(MaximumLines)) return "";  // refused before any stage runs
  // Kept between calls, as a fuzzer calls this function for each input.
  static const std::vector<Options> combinations = EveryOptionCombination();
  for (const Options& options : combinations) {
    const std::string problem = CheckOneLoad(lines, options);
    // The options go in front of the message so that a failure can be repeated with the one
    // combination that caused it.
    if (!problem.empty()) return OptionsText(options) + ": " + problem;
  }
  return "";
}

}  // namespace kelvane
