#pragma once
// The problem list: every problem of a loaded field book with its line,
// column and reason. The one list that the window's problem view, the
// source view's underlines and the converter's --check all read.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "conversion/ConversionPass.h"
#include "records/Options.h"
#include "records/Tdata.h"

namespace kelvane {

// Error: the record cannot be used. Warning: read, but probably not what
// was meant. Note: worth knowing.
enum class Severity { Error, Warning, Note };

// "error", "warning" or "note".
std::string_view SeverityName(Severity severity);

// The stable codes of the problems the list finds beyond the readers' own
// (ReadCode), for people and tools.
namespace ProblemCode {
inline constexpr std::string_view TooFewTokens = "too-few-tokens";
inline constexpr std::string_view TabSeparated = "tab-separated";
inline constexpr std::string_view TooManyLines = "too-many-lines";
inline constexpr std::string_view MisfitAboveLimit = "misfit-above-limit";
inline constexpr std::string_view SenseContradictsStriae = "sense-contradicts-striae";
inline constexpr std::string_view SenseByFirstLetter = "sense-by-first-letter";
inline constexpr std::string_view DipAbove90 = "dip-above-90";
inline constexpr std::string_view AzimuthOutOfRange = "azimuth-out-of-range";
inline constexpr std::string_view PlungeOutOfRange = "plunge-out-of-range";
inline constexpr std::string_view StrikeReadFromNorth = "strike-read-from-north";
inline constexpr std::string_view ProjectedLineUpward = "projected-line-upward";
inline constexpr std::string_view DuplicateRecord = "duplicate-record";
inline constexpr std::string_view NulByte = "nul-byte";
}  // namespace ProblemCode

struct Problem {
  int line = 0;    // 1-based, as an editor counts lines
  int column = 0;  // 1-based byte column of the first character concerned
  int length = 0;  // bytes concerned
  Severity severity = Severity::Error;
  std::string_view code;
  std::string message;
  int recordNumber = 0;  // 0 when it concerns no record
  // Where it stands in the field book's text when that is not the file that
  // was opened (a field book written from another program's file, whose
  // line and column are above); 0 when it stands at `column` and `length`.
  int textColumn = 0;
  int textLength = 0;

  int TextColumn() const { return textColumn ? textColumn : column; }
  int TextLength() const { return textColumn ? textLength : length; }
};

// How much of the problems a list keeps: each problem, or only how many
// there are and the few problems of no record, which is all that a plain
// conversion's summary says: then no message of a record is made and no
// note looked for.
enum class ProblemDetail { Each, CountsOnly };

class ProblemList {
 public:
  ProblemList() = default;
  // Takes problems of records in record order; sorts them by line and column.
  ProblemList(std::vector<Problem> problems, int faultCount);
  // A list that holds only counts (per severity, the problems and the
  // records with at least one; notes are not looked for) and `ofNoRecord`,
  // which the counts include.
  static ProblemList Counted(const int problems[3], const int records[3], std::vector<Problem> ofNoRecord);

  const std::vector<Problem>& All() const { return problems_; }
  bool Empty() const { return problems_.empty(); }
  int Count(Severity severity) const { return counts_[static_cast<int>(severity)]; }
  // How many records have at least one problem of this severity.
  int RecordsWith(Severity severity) const { return records_[static_cast<int>(severity)]; }
  // The problems of record `recordNumber` (1 to the record count), in column order.
  std::span<const Problem> OfRecord(int recordNumber) const;
  // The problems on 1-based line `line`.
  std::span<const Problem> OnLine(int line) const;

 private:
  std::vector<Problem> problems_;
  std::vector<std::pair<std::size_t, std::size_t>> recordSpan_;  // element r: record r's problems [first, last)
  int counts_[3] = {0, 0, 0};
  int records_[3] = {0, 0, 0};
};

// The problems of a loaded field book: `lines` as loaded, records 1 to
// `faultCount` as converted with `options`, and the conversion's report.
// `textBeforeNul` is the text as read when a NUL byte ended it: the NUL is
// then an error of no record at its line and column, since the rest of the
// file was not read. With `origin`, the problems of lines another program's
// file gave stand at that file's columns, and that file's own problems are added.
struct ForeignOrigin;
ProblemList FindProblems(const std::vector<std::string>& lines, const RecordTable& records, int faultCount,
                         const ConversionReport& report, const Options& options,
                         ProblemDetail detail = ProblemDetail::Each,
                         std::optional<std::string_view> textBeforeNul = std::nullopt,
                         const ForeignOrigin* origin = nullptr);

// Where the byte after `text` stands as an editor counts it (lines end at
// CR, LF or CR LF; a byte-order mark is no part of the first line): the
// place of the NUL byte that ended a text read.
struct TextPosition {
  int line;
  int column;
};
TextPosition PositionAfter(std::string_view text);

// A text of `lineCount` lines, more than a load accepts: one error at the first line too many.
ProblemList LineLimitProblems(std::size_t lineCount);

}  // namespace kelvane
