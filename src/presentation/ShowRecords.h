#pragma once
// The display pass: writes records 1 to faultCount into columns 1 to 8 of the grid.

#include "presentation/ResultGrid.h"
#include "records/Options.h"
#include "records/Tdata.h"

namespace kelvane {

// Tokens, sense and remark as stored; angles by AngleText with the
// precision's decimals, the plane azimuth shifted by the convention; "?"
// for angles not read. Rows past faultCount, column 0 and row 0 stay as they are.
void ShowRecords(const RecordTable& records, int faultCount, const Options& options, ResultGrid& grid);

// What a change of display option does: empties the Remark column of every
// data row, then shows the records again under the new options.
void RedisplayRecords(const RecordTable& records, int faultCount, const Options& options, ResultGrid& grid);

}  // namespace kelvane
