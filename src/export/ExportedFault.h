#pragma once
// One record as every exchange format sees it, computed once per export from
// the converted record: the plane with its dip at most 90, the striae as a
// line in the lower hemisphere, the rake of the hanging wall's slip, the
// accepted sense, and why a fault format cannot hold the record.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/FaultDocument.h"

namespace kelvane {

// Why a record is left out of the formats that hold only complete faults,
// in the order the record is examined.
enum class LeftOutReason {
  None,
  SenseNotAccepted,  // missing, or not one the conversion pass accepts
  PlaneUnread,
  StriaeUnread,
  SlipUndefined,  // N or R with striae along the strike, D or S with striae along the dip line
};

// The angles as written, in degrees rounded to hundredths (half away from
// zero): azimuths in [0, 360), dip and plunge in [0, 90], rake in (-180, 180].
struct ExportedPlane {
  double dipDirection = 0, dip = 0, strike = 0;
};
struct ExportedLine {
  double trend = 0, plunge = 0;
};

struct ExportedFault {
  int line = 0;                                       // the file line, counted from 1
  int record = 0;                                     // the record number
  std::string_view planeText, striaeText, senseText;  // the tokens as read
  std::string_view remark;  // the record's own remark, without its '#' and the blanks after it
  std::optional<ExportedPlane> plane;
  std::optional<ExportedLine> striae;
  std::optional<double> rake;
  std::optional<ExportedLine> pAxis, tAxis;  // the fault's P and T axes, where its slip is defined (detail)
  std::optional<double> misfit;
  // The stress state the analysis put the fault in (1 to 4; 0 for none, an
  // outlier), where states were asked for and the fault took part.
  std::optional<int> state;
  char sense = 0;  // N, R, D or S; 0 when not accepted
  LeftOutReason reason = LeftOutReason::None;
  // The record's problems (detail): its worst severity ("ok" when none) and
  // their messages joined by "; ".
  std::string_view status = "ok";
  std::string problems;

  bool Complete() const { return reason == LeftOutReason::None; }
};

// What the exported faults carry beyond what every format needs. Only the
// tables (CSV, workbook) show the P and T axes and the problems, which cost
// more than the rest of a fault to compute.
enum class FaultDetail { Basic, WithAxesAndProblems };

// The exported faults of the document's records 1 to FaultCount, in order.
// They point into the document's records, so they live no longer than its load.
std::vector<ExportedFault> ExportFaults(const FaultDocument& document, FaultDetail detail);

// A few words for the reason, as the left-out count names it.
std::string_view LeftOutReasonText(LeftOutReason reason);

}  // namespace kelvane
