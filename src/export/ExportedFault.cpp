#include "export/ExportedFault.h"

#include <algorithm>
#include <cmath>

#include "conversion/ConversionPass.h"
#include "kinematics/FaultAxes.h"
#include "kinematics/Rake.h"
#include "kinematics/SlipVector.h"

namespace kelvane {

namespace {

// Rounded to hundredths, half away from zero, never a negative zero.
double Hundredths(double value) { return std::round(value * 100.0) / 100.0 + 0.0; }

// Reduced into [0, 360) and rounded to hundredths, so 359.999 gives 0. The
// reduction (exact) comes first, so that no azimuth is too large to round;
// an azimuth already in range, as most are, is its own reduction.
double AzimuthHundredths(double value) {
  double azimuth = Hundredths(value >= 0 && value < 360.0 ? value : std::fmod(value, 360.0));
  if (azimuth < 0) azimuth += 360.0;
  if (azimuth >= 360.0) azimuth -= 360.0;
  return Hundredths(azimuth);
}

// The same line by its lower end: plunge in [0, 90]. Exact in double.
ExportedLine LowerHemisphereLine(double trend, double plunge) {
  if (!(plunge >= -180.0 && plunge <= 180.0)) plunge = std::remainder(plunge, 360.0);  // into [-180, 180]
  if (plunge > 90.0 || plunge < -90.0) {
    trend += 180.0;
    plunge = (plunge > 0 ? 180.0 : -180.0) - plunge;
  }
  if (plunge < 0) {
    trend += 180.0;
    plunge = -plunge;
  }
  return {AzimuthHundredths(trend), Hundredths(plunge)};
}

std::string_view OwnRemark(const std::string& remark) {
  const std::size_t hash = remark.find('#');
  if (hash == std::string::npos) return {};
  const std::size_t text = remark.find_first_not_of(" \t", hash + 1);
  return text == std::string::npos ? std::string_view() : std::string_view(remark).substr(text);
}

// The same P and T axes the stress analysis uses, from the record's slip.
void AddAxes(ExportedFault& fault, const PlaneAttitude& plane, const SpaceVector& slip) {
  const auto faultSlip = FaultSlipOf(plane, slip);
  if (!faultSlip) return;
  const FaultAxes axes = AxesOf(*faultSlip);
  const TrendPlunge p = LineOf(axes.p), t = LineOf(axes.t);
  fault.pAxis = LowerHemisphereLine(p.trend, p.plunge);
  fault.tAxis = LowerHemisphereLine(t.trend, t.plunge);
}

// The record's exported fault; its P and T axes too with `axes`.
ExportedFault ExportFault(const Tdata& record, int recordNumber, bool axes) {
  ExportedFault fault;
  fault.line = record.LineIndex + 1;
  fault.record = recordNumber;
  fault.planeText = record.PlaneText;
  fault.striaeText = record.StriaeText;
  fault.senseText = record.Sense;
  fault.remark = OwnRemark(record.Remark);
  fault.sense = AcceptedSense(record);
  // H is written as the plane that dips toward its striae (SlipPlaneOf),
  // whatever dip direction a display option stored for it.
  const PlaneAttitude plane = SlipPlaneOf(record);
  if (record.PlaneValid) {
    fault.plane = ExportedPlane{AzimuthHundredths(plane.dipDirection), Hundredths(plane.dip),
                                AzimuthHundredths(SeismologicalStrike(plane.dipDirection))};
  }
  if (record.StriaeValid) fault.striae = LowerHemisphereLine(record.StriaeTrend, record.StriaePlunge);
  if (record.StriaeValid && record.Misfit >= 0) fault.misfit = Hundredths(record.Misfit);
  if (fault.plane && fault.striae && fault.sense) {
    const char sense[] = {fault.sense, '\0'};
    if (const auto slip = HangingWallSlip(plane, record.StriaeTrend, record.StriaePlunge, sense)) {
      const double rounded = Hundredths(Rake(plane, *slip));
      fault.rake = rounded <= -180.0 ? 180.0 : rounded;
      if (axes) AddAxes(fault, plane, *slip);
    }
  }
  if (!fault.sense)
    fault.reason = LeftOutReason::SenseNotAccepted;
  else if (!fault.plane)
    fault.reason = LeftOutReason::PlaneUnread;
  else if (!fault.striae)
    fault.reason = LeftOutReason::StriaeUnread;
  else if (!fault.rake)
    fault.reason = LeftOutReason::SlipUndefined;
  return fault;
}

// The record's problems as the document found them, which name why a
// record is left out: the problem list examines it by the same rules.
void MarkProblems(ExportedFault& fault, std::span<const Problem> problems) {
  Severity worst = Severity::Note;
  for (const Problem& problem : problems) {
    if (!fault.problems.empty()) fault.problems += "; ";
    fault.problems += problem.message;
    worst = std::min(worst, problem.severity);
  }
  if (!problems.empty()) fault.status = SeverityName(worst);
}

}  // namespace

std::vector<ExportedFault> ExportFaults(const FaultDocument& document, FaultDetail detail) {
  std::vector<ExportedFault> faults;
  faults.reserve(static_cast<std::size_t>(document.FaultCount()));
  for (int i = 1; i <= document.FaultCount(); ++i) {
    const Tdata& record = document.Records()[static_cast<std::size_t>(i)];
    faults.push_back(ExportFault(record, i, detail == FaultDetail::WithAxesAndProblems));
    if (detail == FaultDetail::Basic) continue;
    MarkProblems(faults.back(), document.Problems().OfRecord(i));
  }
  return faults;
}

std::string_view LeftOutReasonText(LeftOutReason reason) {
  switch (reason) {
    case LeftOutReason::None:
      return "";
    case LeftOutReason::SenseNotAccepted:
      return "sense not accepted";
    case LeftOutReason::PlaneUnread:
      return "plane not read";
    case LeftOutReason::StriaeUnread:
      return "striae not read";
    case LeftOutReason::SlipUndefined:
      return "sense does not fit the striae";
  }
  return "";
}

}  // namespace kelvane
