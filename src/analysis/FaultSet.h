#pragma once
// The faults of a record table that take part in the analysis, and the
// records that do not, each with its reason.

#include <string>
#include <vector>

#include "kinematics/FaultAxes.h"
#include "records/Tdata.h"

namespace kelvane {

struct AnalysedFault {
  int recordNumber = 0;  // the record's row in the grid
  int line = 0;          // the line of the file it was read from, from 1
  FaultSlip slip;
  FaultAxes axes;
};

struct LeftOutRecord {
  int recordNumber = 0;
  int line = 0;
  std::string reason;
};

struct FaultSet {
  std::vector<AnalysedFault> faults;
  std::vector<LeftOutRecord> leftOut;
};

// Records 1..faultCount take part when their plane and striae were read, the
// sense's first letter is N, R, D or S, and the sense names an end of the
// striae (FaultSlipOf). The others are left out with one of the reasons
// "plane not read", "striae not read", "sense not N, R, D or S", "the sense
// names no end of the striae", "striae along the plane's normal".
FaultSet CollectFaults(const RecordTable& records, int faultCount);

// The lines of records 1..faultCount whose plane was read, as the poles of
// the planes (lower hemisphere), and whose striae were read.
std::vector<SpaceVector> PlanePoles(const RecordTable& records, int faultCount);
std::vector<SpaceVector> StriaeLines(const RecordTable& records, int faultCount);

}  // namespace kelvane
