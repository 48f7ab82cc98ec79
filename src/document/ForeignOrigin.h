#pragma once
// Where the lines of a field book written from another program's file came
// from: that file's own problems, which keep its line and column, and for
// each record the columns of the fields its tokens were written from. The
// field book's lines stand where the file's did, so a problem keeps its line.
// An origin holds for a line only while the line holds the text the import
// wrote: an edited line is the field book's own.

#include <string>
#include <string_view>
#include <vector>

#include "document/Problems.h"

namespace kelvane {

// A place in a line of the foreign file: 1-based byte column and length; a
// column of 0 names no place.
struct ForeignPlace {
  int column = 0;
  int length = 0;
};

struct ForeignLine {
  std::size_t start = 0, length = 0;  // the field book's line as the import wrote it, in ForeignOrigin::text
  // Where the fields that gave each token stood, and the whole row.
  ForeignPlace plane, striae, sense, remark, row;
  std::vector<Problem> problems;  // the import's own on this line, at the file's columns
};

struct ForeignOrigin {
  std::string text;                // the field book as the import wrote it
  std::vector<ForeignLine> lines;  // element i: the field book's line i + 1

  std::string_view Text(const ForeignLine& line) const { return std::string_view(text).substr(line.start, line.length); }
};

// `problems` of the field book's `lines` with their columns moved to the
// foreign file's (their field-book columns kept as the text columns), and the
// import's own problems added, on every line that still holds what the
// import wrote.
void PlaceInForeignFile(std::vector<Problem>& problems, const std::vector<std::string>& lines,
                        const ForeignOrigin& origin);

}  // namespace kelvane
