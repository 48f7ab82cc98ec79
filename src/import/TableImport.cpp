// Tables: CSV files (RFC 4180; the delimiter a comma, a semicolon or a TAB,
// found on the header) and workbooks (.xlsx, the first sheet). The header's
// names find the columns (TableColumns); the user names them where it
// cannot. A decimal comma is read where the comma separates nothing (a
// semicolon or TAB table, a workbook's text cell); in a comma-separated
// file it splits a number, and the row is refused naming its line.

#include <algorithm>

#include "conversion/Letters.h"
#include "document/FaultDocument.h"
#include "import/ForeignLayouts.h"
#include "import/ForeignRows.h"
#include "import/SenseWords.h"
#include "import/SlipFromRake.h"
#include "import/WorkbookSheet.h"
#include "records/TextLines.h"

namespace kelvane {

namespace {

// A row of a table: where it starts, its text as the remark line keeps it,
// and its cells (each cell's place in the file and in the text).
struct TableRow {
  int line = 0;
  std::string_view text;  // into the file's text, or the workbook row's cells joined by TABs
  std::vector<ForeignField> cells;  // the n-th cell of the row is column n + 1
  // Each cell's place in `text` where it is not the cell's place in its line (a workbook's).
  std::vector<ForeignPlace> textPlaces;
  int firstLineLength = 0;  // of the row's text, which a quoted line break may carry on
  bool unclosedQuote = false;

  std::string_view Cell(int column) const { return Field(column).text; }
  const ForeignField& Field(int column) const {
    static const ForeignField none;
    return column >= 1 && static_cast<std::size_t>(column) <= cells.size() ? cells[static_cast<std::size_t>(column - 1)]
                                                                          : none;
  }
  bool Empty() const {
    for (const ForeignField& cell : cells)
      if (!Trim(cell.text).empty()) return false;
    return true;
  }
};

// Each row of CSV text, in order, until `take` returns false: quoted
// fields may hold the delimiter, quotes (doubled) and line breaks.
template <typename Take>
void ForEachCsvRow(std::string_view text, char delimiter, Take take) {
  int line = 1;
  std::size_t at = 0, lineStart = 0;
  auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
  auto lineBreak = [&](std::size_t& position) {  // past one line end
    if (text[position] == '\r' && position + 1 < text.size() && text[position + 1] == '\n') ++position;
    ++position;
    ++line;
    lineStart = position;
  };
  TableRow row;  // one for every row, so its cells keep their room
  while (at < text.size()) {
    row.line = line;
    std::size_t used = 0;  // cells of this row; those past it are the last row's, kept for their room
    row.unclosedQuote = false;
    const std::size_t rowStart = at;
    for (;;) {
      if (used == row.cells.size()) row.cells.emplace_back();
      ForeignField& cell = row.cells[used++];
      cell.text.clear();
      cell.column = static_cast<int>(at - lineStart) + 1;
      const std::size_t cellStart = at;
      const int cellLine = line;  // a quoted line break moves `line` on
      if (at < text.size() && text[at] == '"') {
        ++at;
        for (;;) {
          if (at >= text.size()) {
            row.unclosedQuote = true;
            break;
          }
          if (text[at] == '"') {
            if (at + 1 < text.size() && text[at + 1] == '"') {
              cell.text += '"';
              at += 2;
              continue;
            }
            ++at;
            break;
          }
          if (isBreak(text[at])) {
            const std::size_t from = at;
            lineBreak(at);
            cell.text += text.substr(from, at - from);
            continue;
          }
          std::size_t end = at;
          while (end < text.size() && text[end] != '"' && !isBreak(text[end])) ++end;
          cell.text.append(text.substr(at, end - at));
          at = end;
        }
      }
      const std::size_t plain = at;
      while (at < text.size() && text[at] != delimiter && !isBreak(text[at])) ++at;
      cell.text.append(text.substr(plain, at - plain));
      cell.length = cellLine == line ? static_cast<int>(at - cellStart) : 1;
      if (at < text.size() && text[at] == delimiter) {
        ++at;
        continue;
      }
      break;
    }
    row.cells.resize(used);
    row.text = text.substr(rowStart, at - rowStart);
    row.firstLineLength = static_cast<int>(
        line == row.line ? row.text.size() : std::min(row.text.find('\n'), row.text.find('\r')));
    if (at < text.size()) lineBreak(at);
    if (!take(row)) return;
  }
}

// The delimiter of a header line: of comma, semicolon and TAB, the one whose
// cells name the most columns, then the one that gives the most cells.
char DelimiterOf(std::string_view header) {
  char best = ',';
  std::pair<int, std::size_t> bestScore{-1, 0};
  for (const char delimiter : {',', ';', '\t'}) {
    std::vector<std::string> cells;
    ForEachCsvRow(header, delimiter, [&](const TableRow& row) {
      for (const ForeignField& cell : row.cells) cells.push_back(cell.text);
      return false;
    });
    if (cells.empty()) continue;
    int named = 0;
    for (const std::string& cell : cells) named += NamesAKnownColumn(cell);
    const std::pair<int, std::size_t> score{named, cells.size()};
    if (score > bestScore) {
      bestScore = score;
      best = delimiter;
    }
  }
  return best;
}

std::string_view DelimiterName(char delimiter) {
  return delimiter == ',' ? "commas" : delimiter == ';' ? "semicolons" : "TABs";
}

bool LooksLikeDecimalComma(std::string_view text) {
  text = Trim(text);
  const std::size_t comma = text.find(',');
  return comma != std::string_view::npos && ReadForeignNumber(text, true).has_value();
}

// The rows of a table with its column choice, into the field book.
class TableReader {
 public:
  TableReader(FieldBookWriter& out, const ColumnChoice& columns, std::vector<std::string> header, bool commaDelimited,
              bool decimalComma)
      : out_(out), columns_(columns), header_(std::move(header)), commaDelimited_(commaDelimited),
        decimalComma_(decimalComma) {
    // Which header cells name a column whose value goes into the remark, by that name.
    for (std::size_t c = 0; c < header_.size(); ++c) {
      const bool chosen = std::find(columns_.column.begin(), columns_.column.end(), static_cast<int>(c) + 1) !=
                          columns_.column.end();
      remarkNames_.push_back(chosen || NamesAKnownColumn(header_[c]) ? std::string() : std::string(Trim(header_[c])));
    }
  }

  void Read(const TableRow& row) {
    if (row.Empty()) return;
    const ForeignPlace whole{1, row.firstLineLength};
    if (row.unclosedQuote) {
      out_.Refuse(row.line, row.text,
                  {Severity::Error, ImportCode::TooFewFields,
                   "a quote in this row is never closed: the rest of the file is its last field", whole, whole});
      return;
    }
    if (commaDelimited_ && !header_.empty() && row.cells.size() > header_.size()) {
      out_.Refuse(row.line, row.text,
                  {Severity::Error, ImportCode::DecimalComma,
                   "line " + std::to_string(row.line) + " holds " + std::to_string(row.cells.size()) +
                       " fields where the header names " + std::to_string(header_.size()) +
                       ": a decimal comma (120,5) splits a number in a comma-separated file",
                   whole, whole});
      return;
    }
    RowProblem problem;
    ImportedFault fault;
    if (!ReadFault(row, fault, problem)) {
      out_.Refuse(row.line, row.text, problem);
      return;
    }
    ForeignLine places;
    const bool strike = !columns_[TableField::DipDirection];
    places.plane = row.Field(columns_[strike ? TableField::Strike : TableField::DipDirection]).Place();
    places.striae = row.Field(columns_[usesRake_ ? TableField::Rake : TableField::Trend]).Place();
    places.sense = row.Field(columns_[usesRake_ ? TableField::Rake : TableField::Sense]).Place();
    places.remark = row.Field(columns_[TableField::Remark]).Place();
    places.row = whole;
    out_.Record(row.line, fault, Remark(row), places);
  }

 private:
  // A problem at a cell, in the file and in the row's text.
  RowProblem CellProblem(const TableRow& row, int column, RowProblem problem) const {
    if (column >= 1 && static_cast<std::size_t>(column) <= row.textPlaces.size())
      problem.textPlace = row.textPlaces[static_cast<std::size_t>(column - 1)];
    return problem;
  }

  std::optional<ForeignNumber> Angle(const TableRow& row, TableField field, const AngleField& what,
                                     RowProblem& problem) const {
    const int column = columns_[field];
    const ForeignField& cell = row.Field(column);
    const auto number = ReadAngleField(cell, what, decimalComma_, problem);
    if (!number && commaDelimited_ && LooksLikeDecimalComma(cell.text))
      problem = FieldProblem(ImportCode::DecimalComma,
                             std::string(what.name) + " '" + cell.text + "' on line " + std::to_string(row.line) +
                                 " has a decimal comma; a comma-separated file needs a full stop",
                             cell);
    if (!number) problem = CellProblem(row, column, problem);
    return number;
  }

  bool ReadFault(const TableRow& row, ImportedFault& fault, RowProblem& problem) {
    const bool strike = !columns_[TableField::DipDirection];
    auto plane = Angle(row, strike ? TableField::Strike : TableField::DipDirection,
                       {strike ? "strike" : "dip direction", 0, 360}, problem);
    const auto dip = plane ? Angle(row, TableField::Dip, {"dip", 0, 90}, problem) : std::nullopt;
    if (!dip) return false;
    if (strike) {
      *plane = Sum(*plane, WholeNumber(90));
      if (Compare(*plane, WholeNumber(360)) >= 0) *plane = Difference(*plane, WholeNumber(360));
    }
    // Trend, plunge and sense where the table has them for this row, else the rake.
    const bool hasLine = columns_[TableField::Trend] && columns_[TableField::Plunge] && columns_[TableField::Sense];
    usesRake_ = columns_[TableField::Rake] &&
                (!hasLine || (Trim(row.Cell(columns_[TableField::Trend])).empty() &&
                              !Trim(row.Cell(columns_[TableField::Rake])).empty()));
    if (usesRake_) {
      const auto rake = Angle(row, TableField::Rake, {"rake", -180, 180}, problem);
      if (!rake) return false;
      fault = FaultOfRake(*plane, *dip, *rake);
      return true;
    }
    const auto trend = Angle(row, TableField::Trend, {"trend", 0, 360}, problem);
    const auto plunge = trend ? Angle(row, TableField::Plunge, {"plunge", 0, 90}, problem) : std::nullopt;
    if (!plunge) return false;
    const int senseColumn = columns_[TableField::Sense];
    const std::string_view word = Trim(row.Cell(senseColumn));
    const auto sense = SenseOfWord(word);
    if (!sense || *sense == '?') {
      problem = CellProblem(row, senseColumn,
                            FieldProblem(sense ? ImportCode::SenseUnknown : ImportCode::Sense,
                                         SenseProblem(word, sense.has_value()), row.Field(senseColumn), 1,
                                         sense ? Severity::Warning : Severity::Error));
      return false;
    }
    fault = {*plane, *dip, *trend, *plunge, *sense};
    return true;
  }

  // The remark cell, then every other cell that no known column holds, by its name.
  std::string Remark(const TableRow& row) const {
    std::string remark(Trim(row.Cell(columns_[TableField::Remark])));
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      const int column = static_cast<int>(c) + 1;
      const std::string_view value = Trim(row.cells[c].text);
      if (value.empty() || (c < remarkNames_.size() && remarkNames_[c].empty()) ||
          std::find(columns_.column.begin(), columns_.column.end(), column) != columns_.column.end())
        continue;
      if (!remark.empty()) remark += "; ";
      remark += c < remarkNames_.size() ? remarkNames_[c] : "column " + std::to_string(column);
      remark += '=';
      remark += value;
    }
    return remark;
  }

  FieldBookWriter& out_;
  ColumnChoice columns_;
  std::vector<std::string> header_;
  std::vector<std::string> remarkNames_;  // by column; empty where the cell goes into no remark
  bool commaDelimited_, decimalComma_;
  bool usesRake_ = false;
};

// Whether the first row is a header: with the user's columns, when its dip cell is not a number.
bool IsHeader(const TableRow& row, const std::optional<ColumnChoice>& chosen) {
  if (!chosen) return true;
  return !ReadForeignNumber(row.Cell((*chosen)[TableField::Dip]), true);
}

// The rows of a table, taken one by one into the field book: the first
// non-empty one may be the header that names the columns.
class TableRows {
 public:
  TableRows(const ImportContext& context, FieldBookWriter& out, bool commaDelimited, bool decimalComma)
      : context_(context), out_(out), commaDelimited_(commaDelimited), decimalComma_(decimalComma) {}

  // False once the table cannot be read; Finish then says why.
  bool Take(const TableRow& row) {
    if (reader_) {
      reader_->Read(row);
      return true;
    }
    if (row.Empty()) return true;
    std::vector<std::string> header;
    const bool hasHeader = IsHeader(row, context_.columns);
    if (hasHeader)
      for (const ForeignField& cell : row.cells) header.push_back(cell.text);
    const ColumnChoice columns = context_.columns ? *context_.columns : ColumnsNamedBy(header);
    if (!columns.Complete()) {
      refusal_ = context_.columns
                     ? ImportResult{ImportResult::Kind::CannotRead, {}, "--columns names no " + columns.Missing(), {}}
                     : ImportResult{ImportResult::Kind::NeedsColumns, {}, "no column is named " + columns.Missing(), header};
      return false;
    }
    reader_.emplace(out_, columns, std::move(header), commaDelimited_, decimalComma_);
    if (hasHeader) out_.Keep(row.line, row.text);
    else reader_->Read(row);
    return true;
  }

  ImportResult Finish() {
    if (refusal_) return std::move(*refusal_);
    ImportResult result;
    result.book = out_.Finish();
    return result;
  }

 private:
  const ImportContext& context_;
  FieldBookWriter& out_;
  bool commaDelimited_, decimalComma_;
  std::optional<TableReader> reader_;
  std::optional<ImportResult> refusal_;
};

}  // namespace

ImportResult ReadCsvTable(std::string_view bytes, const ImportContext& context) {
  ImportResult result;
  if (!WithinLineLimit(bytes, result.message)) return {ImportResult::Kind::TooManyLines, {}, result.message, {}};
  const std::string_view text = WithoutByteOrderMark(bytes);
  const std::size_t first = text.find_first_not_of("\r\n");
  const std::string_view headerLine =
      first == std::string_view::npos ? std::string_view() : text.substr(first, text.find_first_of("\r\n", first) - first);
  const char delimiter = DelimiterOf(headerLine);
  FieldBookWriter out(context.decimalSeparator);
  out.Note("columns separated by " + std::string(DelimiterName(delimiter)));
  TableRows rows(context, out, delimiter == ',', delimiter != ',');
  ForEachCsvRow(text, delimiter, [&rows](const TableRow& row) { return rows.Take(row); });
  return rows.Finish();
}

ImportResult ReadWorkbook(std::string_view bytes, const ImportContext& context) {
  SheetReading sheet = ReadFirstSheet(bytes, MaximumLines);
  if (sheet.outcome == SheetReading::Outcome::TooManyRows)
    return {ImportResult::Kind::TooManyLines, {},
            "The data file contains too many data: its first sheet holds more than " + std::to_string(MaximumLines) +
                " rows, the most a field book holds lines.",
            {}};
  if (sheet.outcome == SheetReading::Outcome::CannotRead) return {ImportResult::Kind::CannotRead, {}, sheet.reason, {}};
  // Each row as a table row: its cells by column number, its text the cells joined by TABs.
  FieldBookWriter out(context.decimalSeparator);
  out.Note("the first sheet");
  TableRows rows(context, out, false, true);
  for (SheetRow& sheetRow : sheet.rows) {
    TableRow row;
    row.line = sheetRow.row;
    std::string text;
    for (SheetCell& cell : sheetRow.cells) {
      while (static_cast<int>(row.cells.size()) < cell.column - 1) {
        row.textPlaces.push_back({static_cast<int>(text.size()) + 1, 0});
        row.cells.push_back({{}, static_cast<int>(row.cells.size()) + 1, 1});
        text += '\t';
      }
      row.textPlaces.push_back({static_cast<int>(text.size()) + 1, static_cast<int>(cell.text.size())});
      text += cell.text;
      text += '\t';
      row.cells.push_back({std::move(cell.text), cell.column, 1});
    }
    if (!text.empty()) text.pop_back();
    for (char& c : text)
      if (c == '\r' || c == '\n') c = ' ';
    row.text = text;
    row.firstLineLength = static_cast<int>(text.size());
    if (!rows.Take(row)) break;
  }
  return rows.Finish();
}

}  // namespace kelvane
