#pragma once
// Cutting the rows of another program's file into fields, each with its
// place in its line, and reading a field as an angle with the problem that
// names its line and column when it cannot be.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/FieldBookWriter.h"

namespace kelvane {

struct ForeignField {
  std::string text;  // as the row holds it, without quotes around it
  int column = 0;    // 1-based byte column in its line; 0 for a field the row does not have
  int length = 0;    // bytes in the line

  ForeignPlace Place() const { return {column, length}; }
};

// Fields separated by one character (no quoting).
std::vector<ForeignField> FieldsAt(std::string_view line, char separator);
// Fields separated by runs of blanks and tabs.
std::vector<ForeignField> FieldsAtBlanks(std::string_view line);

// The text from field `first` (0-based) to the end of the line, as written:
// a last field that may hold the separator itself.
std::string_view RestFrom(std::string_view line, const std::vector<ForeignField>& fields, std::size_t first);

// What a row is read for: its fields' names in messages and the decimal mark.
struct AngleField {
  std::string_view name;  // "dip direction", "dip", ...
  double low, high;       // the range, inclusive
};

// The field read as an angle within its range; nothing with `problem` set
// (missing, not a number, out of range) otherwise. An azimuth of 360 stays
// 360, as the field book keeps it.
std::optional<ForeignNumber> ReadAngleField(const ForeignField& field, const AngleField& what, bool decimalComma,
                                            RowProblem& problem);

// A problem of one field of a row whose text (in the remark line) starts at
// `rowColumn` of its line.
RowProblem FieldProblem(std::string_view code, std::string message, const ForeignField& field, int rowColumn = 1,
                        Severity severity = Severity::Error);

// The lines of a text layout, refused when more than a field book holds: the
// message names the limit.
std::optional<std::vector<std::string>> ForeignLines(std::string_view text, std::string& message);
// The same refusal without cutting the text into lines.
bool WithinLineLimit(std::string_view text, std::string& message);

}  // namespace kelvane
