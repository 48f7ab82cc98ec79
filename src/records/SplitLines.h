#pragma once
// The line splitter: cuts loaded lines into records of three tokens and a remark.

#include <string>
#include <string_view>
#include <vector>

#include "records/Tdata.h"

namespace kelvane {

// One line as the splitter cuts it. The pieces are views into the line, so
// their places in it are known; a piece that is not there is empty.
struct LineCut {
  bool isRecord = false;  // false for a blank or '#' comment line
  std::string_view plane, striae, sense, remark;
};

// Cuts one line: trimmed, a remark from its first '#', then the plane up to
// the first space, the striae up to the next, the sense the rest.
LineCut CutLine(std::string_view line);

// Rebuilds `records` (lines + 1 elements) from the data lines, skipping
// blank and '#' comment lines. Returns the record count.
int SplitLines(const std::vector<std::string>& lines, RecordTable& records);

}  // namespace kelvane
