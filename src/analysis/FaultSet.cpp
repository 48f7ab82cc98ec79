/*
 * Sorts records into faults with a slip and axes and records left out with a reason, and gathers
 * poles and striae as plain lines for the density.
 */
#include "analysis/FaultSet.h"

#include "conversion/ConversionPass.h"
#include "kinematics/SlipVector.h"

namespace kelvane {
namespace {

// Why a record takes no part, or nothing when it does.
const char* ReasonLeftOut(const Tdata& record) {
  // The first test that fails names the reason. The last return holds only for records without a
  // slip, so CollectFaults calls this after FaultSlipOf has given none.
  if (!record.PlaneValid) return "plane not read";
  if (!record.StriaeValid) return "striae not read";
  if (!IsValidSense(record.Sense)) return "sense not N, R, D or S";
  if (!HangingWallSlip(SlipPlaneOf(record), record.StriaeTrend, record.StriaePlunge, record.Sense))
    return "the sense names no end of the striae";
  return "striae along the plane's normal";
}

}  // namespace

FaultSet CollectFaults(const RecordTable& records, int faultCount) {
  FaultSet set;
  // Records count from 1, while LineIndex counts from 0.
  for (int i = 1; i <= faultCount; ++i) {
    const Tdata& r = records[i];
    const int line = r.LineIndex + 1;
    const auto slip = r.PlaneValid && r.StriaeValid
                          ? FaultSlipOf(SlipPlaneOf(r), r.StriaeTrend, r.StriaePlunge, r.Sense)
                          : std::nullopt;
    if (slip)
      set.faults.push_back({i, line, *slip, AxesOf(*slip)});
    else
      set.leftOut.push_back({i, line, ReasonLeftOut(r)});
  }
  return set;
}

std::vector<SpaceVector> PlanePoles(const RecordTable& records, int faultCount) {
  std::vector<SpaceVector> poles;
  for (int i = 1; i <= faultCount; ++i)
    if (records[i].PlaneValid) poles.push_back(-HangingWallNormal(records[i].DipDirection, records[i].Dip));
  return poles;
}

std::vector<SpaceVector> StriaeLines(const RecordTable& records, int faultCount) {
  std::vector<SpaceVector> lines;
  // The plane's validity plays no part here, so there can be more or fewer striae than poles.
  for (int i = 1; i <= faultCount; ++i)
    if (records[i].StriaeValid) lines.push_back(LineVector(records[i].StriaeTrend, records[i].StriaePlunge));
  return lines;
}

}  // namespace kelvane
