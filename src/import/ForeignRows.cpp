/*
 * Cuts lines into fields that remember their byte columns, and turns a field into an angle or into
 * a problem that points back at it. The columns pass from the cutting through FieldProblem to the
 * message, so a field has to keep the place it was cut at. The field texts are copies and do not
 * depend on the line afterwards. Two further checks hold a text to the field book's line limit,
 * one while cutting it and one by counting alone.
 */
#include "import/ForeignRows.h"

#include <algorithm>

#include "document/FaultDocument.h"
#include "records/TextLines.h"

namespace kelvane {

// Empty fields are kept and blanks are not trimmed: "a,,b" gives three fields at columns 1, 3 and
// 4, and an empty line gives one empty field, so the result is never empty.
std::vector<ForeignField> FieldsAt(std::string_view line, char separator) {
  std::vector<ForeignField> fields;
  for (std::size_t start = 0;;) {
    const std::size_t end = line.find(separator, start);
    const std::size_t stop = end == std::string_view::npos ? line.size() : end;
    fields.push_back({std::string(line.substr(start, stop - start)), static_cast<int>(start) + 1,
                      static_cast<int>(stop - start)});
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// A blank line gives no fields, so callers must check the size before they index. "  12 N" gives
// fields at columns 3 and 6.
std::vector<ForeignField> FieldsAtBlanks(std::string_view line) {
  std::vector<ForeignField> fields;
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  for (std::size_t at = 0; at < line.size();) {
    if (blank(line[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < line.size() && !blank(line[end])) ++end;
    fields.push_back({std::string(line.substr(at, end - at)), static_cast<int>(at) + 1, static_cast<int>(end - at)});
    at = end;
  }
  return fields;
}

// `fields` must have been cut from this same `line`, and field `first` must have a column of 1 or
// more. The result is a view into `line`.
std::string_view RestFrom(std::string_view line, const std::vector<ForeignField>& fields, std::size_t first) {
  if (first >= fields.size()) return {};
  return line.substr(static_cast<std::size_t>(fields[first].column - 1));
}

RowProblem FieldProblem(std::string_view code, std::string message, const ForeignField& field, int rowColumn,
                        Severity severity) {
  const ForeignPlace place = field.column > 0 ? field.Place() : ForeignPlace{};
  // The same field counted from the start of the row's text: column 25 with the row at column 21
  // becomes 5.
  const ForeignPlace text = field.column > 0 ? ForeignPlace{field.column - rowColumn + 1, field.length} : ForeignPlace{};
  return {severity, code, std::move(message), place, text};
}

// `problem` is written only on failure, so a caller that stops at the first failed field keeps
// that field's message.
std::optional<ForeignNumber> ReadAngleField(const ForeignField& field, const AngleField& what, bool decimalComma,
                                            RowProblem& problem) {
  const std::string_view name = what.name;
  // Tested before the number is read, so that an empty cell is reported as missing and not as a
  // bad number.
  if (field.column == 0 || field.text.find_first_not_of(" \t") == std::string::npos) {
    problem = FieldProblem(ImportCode::Missing, "the " + std::string(name) + " is missing", field);
    return std::nullopt;
  }
  const auto number = ReadForeignNumber(field.text, decimalComma);
  if (!number) {
    problem = FieldProblem(ImportCode::NotANumber, std::string(name) + " '" + field.text + "' is not a number", field);
    return std::nullopt;
  }
  const double value = number->Value();
  if (value < what.low || value > what.high) {
    // value() throws on an empty optional, so the limits in `what` must be finite and below 10^9
    // in magnitude.
    problem = FieldProblem(ImportCode::OutOfRange,
                           std::string(name) + " " + NumberText(*number) + " lies outside " + NumberText(ShortestNumber(what.low).value()) +
                               " to " + NumberText(ShortestNumber(what.high).value()),
                           field);
    return std::nullopt;
  }
  return number;
}

namespace {
std::string TooManyLines() {
  return "The data file contains too many data: it holds more than " + std::to_string(MaximumLines) +
         " lines, the most a field book holds.";
}
}  // namespace

std::optional<std::vector<std::string>> ForeignLines(std::string_view text, std::string& message) {
  std::vector<std::string> lines = SplitIntoLines(text);
  if (lines.size() > static_cast<std::size_t>(MaximumLines)) {
    message = TooManyLines();
    return std::nullopt;
  }
  return lines;
}

// In "a\r\nb\rc" the LF counts one, the CR before it none, the lone CR one and the unended "c"
// one: three lines.
bool WithinLineLimit(std::string_view text, std::string& message) {
  // Lines as SplitIntoLines cuts them: each CR, LF or CR LF ends one, and a last line may have no end.
  std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  for (std::size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', cr + 1))
    lines += cr + 1 == text.size() || text[cr + 1] != '\n';
  if (!text.empty() && text.back() != '\r' && text.back() != '\n') ++lines;
  if (lines <= static_cast<std::size_t>(MaximumLines)) return true;
  message = TooManyLines();
  return false;
}

}  // namespace kelvane
