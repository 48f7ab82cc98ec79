#pragma once
// The line splitter: cuts loaded lines into records of three tokens and a remark.

#include <string>
#include <vector>

#include "records/Tdata.h"

namespace kelvane {

// Rebuilds `records` (lines + 1 elements) from the data lines, skipping
// blank and '#' comment lines. Returns the record count.
int SplitLines(const std::vector<std::string>& lines, RecordTable& records);

}  // namespace kelvane
