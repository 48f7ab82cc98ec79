#pragma once
// The field book written from another program's file: one line for each of
// the file's lines, in Kelvane's own notations. A row that gives a fault is a
// record (the plane in quadrant notation or H, the striae as trend/plunge,
// the sense letter, the rest of the row as the remark with the file's line
// number); a header, a title or a comment is kept as a remark line; a row
// that cannot be read is kept as a remark line too, with a problem at the
// file's line and column. Nothing of the file is dropped.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/ForeignOrigin.h"
#include "import/ForeignNumber.h"

namespace kelvane {

// The stable codes of an import's own problems.
namespace ImportCode {
inline constexpr std::string_view NotANumber = "import-not-a-number";
inline constexpr std::string_view Missing = "import-missing";
inline constexpr std::string_view OutOfRange = "import-out-of-range";
inline constexpr std::string_view TooFewFields = "import-too-few-fields";
inline constexpr std::string_view TooManyFields = "import-too-many-fields";
inline constexpr std::string_view DecimalComma = "import-decimal-comma";
inline constexpr std::string_view Sense = "import-sense";
inline constexpr std::string_view SenseUnknown = "import-sense-unknown";
inline constexpr std::string_view Pitch = "import-pitch";
inline constexpr std::string_view NotAFault = "import-not-a-fault";
inline constexpr std::string_view EndsAtNul = "import-ends-at-nul";
}  // namespace ImportCode

// One fault of a row in the file's own numbers.
struct ImportedFault {
  ForeignNumber dipDirection, dip;  // [0, 360], [0, 90]
  ForeignNumber trend, plunge;      // the striae by their lower end: [0, 360], [0, 90]
  char sense = 0;                   // N, R, D or S
};

// What an import gives.
struct ImportedBook {
  std::string text;  // the field book, LF line ends; its line n stands for the file's line n
  std::shared_ptr<ForeignOrigin> origin;
  int rows = 0;      // data rows: neither headers, titles, comments nor blank lines
  int records = 0;   // the rows that became records
  int problems = 0;  // the import's own problems
  std::vector<std::string> notes;  // how the file was read ("columns separated by semicolons")
};

// A problem of a row: where it stands in the file's line, and in the row's
// text as the remark line keeps it (1-based; 0 for the whole row).
struct RowProblem {
  Severity severity = Severity::Error;
  std::string_view code;
  std::string message;
  ForeignPlace place;      // in the file's line
  ForeignPlace textPlace;  // in the row's text
};

class FieldBookWriter {
 public:
  // Trend/plunge numbers are written with `decimalSeparator`, as the
  // conversion reads them; planes and azimuths always with a full stop.
  explicit FieldBookWriter(char decimalSeparator);

  // Lines that hold no fault (a header, a title, a site, a comment): kept as
  // remark lines from file line `line` on, one per line of `text`; blank
  // lines stay blank.
  void Keep(int line, std::string_view text);
  // A data row that gives `fault`; `remark` is the rest of the row, without
  // '#'; line breaks in it become blanks.
  void Record(int line, const ImportedFault& fault, std::string_view remark, ForeignLine places);
  // A data row that cannot be read: kept as remark lines, with its problem.
  void Refuse(int line, std::string_view text, RowProblem problem);
  // A problem of the file at `line` that is no row's (where its text ends).
  void Mark(int line, RowProblem problem);
  void Note(std::string note) { book_.notes.push_back(std::move(note)); }

  ImportedBook Finish();

 private:
  // Blank lines up to file line `line` - 1.
  void MoveTo(int line);
  // Ends the line begun at `start` of the origin's text.
  void Add(std::size_t start, ForeignLine line);
  std::string& Text() { return origin_->text; }

  char separator_;
  ImportedBook book_;
  std::shared_ptr<ForeignOrigin> origin_;
};

// The tokens, each read back by the field book's readers as these numbers.
// The plane in quadrant notation (N40.9E58.9SE); 360/90 as N90EV.
void AppendQuadrantPlane(std::string& out, ForeignNumber dipDirection, ForeignNumber dip);
// A horizontal line as a quadrant azimuth (AS49.1E).
void AppendQuadrantAzimuth(std::string& out, ForeignNumber trend);

inline std::string QuadrantPlane(ForeignNumber dipDirection, ForeignNumber dip) {
  std::string token;
  AppendQuadrantPlane(token, dipDirection, dip);
  return token;
}
inline std::string QuadrantAzimuth(ForeignNumber trend) {
  std::string token;
  AppendQuadrantAzimuth(token, trend);
  return token;
}

}  // namespace kelvane
