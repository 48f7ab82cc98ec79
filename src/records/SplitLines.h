#pragma once
// The line splitter: cuts loaded lines into records of three tokens and a remark.

#include <string>
#include <vector>

#include "presentation/ResultGrid.h"
#include "records/Tdata.h"

namespace kelvane {

// Rebuilds `records` (lines + 1 elements) from the data lines, skipping
// blank and '#' comment lines; sets the grid's row count to lines + 1,
// numbers the record rows and empties every row past the last record, so
// nothing of an earlier load survives there. Returns the record count.
int SplitLines(const std::vector<std::string>& lines, RecordTable& records, ResultGrid& grid);

// The text of the record-count status panel: "Number of Fault = " and the count.
std::string FaultCountCaption(int faultCount);

}  // namespace kelvane
