/*
 * Walks the records in order and sends each down one of two paths: plane token "H" to the
 * horizontal conversion, anything else to the inclined one. Both write angles and validity flags
 * into the record and put notes in front of its remark. Reasons are gathered in a scratch object
 * per record and moved into the report, if there is one.
 */
#include "conversion/ConversionPass.h"

#include "conversion/AngleArithmetic.h"
#include "conversion/Letters.h"
#include "conversion/PlaneNotations.h"

namespace kelvane {

namespace {

// Each note goes to the very front, so the one added last stands first: a misfit note precedes a
// sense error note.
void Prefix(Tdata& record, std::string_view note) { record.Remark.insert(0, note); }

// Why the parts of one record were not read, while the pass converts it.
struct RecordReasons {
  ReadFailure sense, plane, striae;
};

// An empty sense leaves the record wholly untouched, flags included. A wrong sense only adds a
// note, and the plane and striae are still read.
void ConvertInclinedRecord(Tdata& record, const Options& options, RecordReasons* reasons) {
  if (record.Sense.empty()) return;
  if (!IsValidSense(record.Sense)) {
    Prefix(record, SenseErrorNote);
    const char first = record.Sense.front();
    if (reasons)
      Refuse(&reasons->sense, ReadCode::SenseNotAccepted,
             first == 'd' || first == 'n' || first == 'r' || first == 's'
                 ? "sense " + Quoted(record.Sense) + ": the sense letters are the capitals D, N, R and S"
                 : "sense " + Quoted(record.Sense) + " is not D, N, R or S");
  }
  // The striae are read against this plane, so a failure here ends the record and leaves its
  // striae fields as they were.
  if (!ReadFaultPlane(record.PlaneText, record.DipDirection, record.Dip, reasons ? &reasons->plane : nullptr)) {
    record.PlaneValid = false;
    return;
  }
  record.PlaneValid = true;
  StriaeReading striae;
  const StriaeSettings settings{options.projectStriae, options.decimalSeparator};
  record.StriaeValid = ReadStriae(record.StriaeText, record.DipDirection, record.Dip, settings, striae,
                                  reasons ? &reasons->striae : nullptr);
  if (!record.StriaeValid) return;
  record.StriaeTrend = striae.trend;
  record.StriaePlunge = striae.plunge;
  record.Misfit = striae.misfit;
  // A negative misfit means there is none to note; zero is still written.
  if (striae.misfit >= 0)
    Prefix(record, "Misfit=" + AngleText(striae.misfit, Decimals(options.precision), options.decimalSeparator) + " ");
}

void AddFailure(ConversionReport& report, int recordNumber, RecordFailure::Part part, ReadFailure& reason) {
  if (reason.Failed()) report.failures.push_back({recordNumber, part, std::move(reason)});
}

// Compares the whole token, so "n" passes but "Nx" does not, whereas IsValidSense looks at the
// first letter only.
bool IsHorizontalSense(std::string_view sense) {
  const std::string upper = UpperCase(sense);
  return upper == "N" || upper == "R";
}

}  // namespace

bool IsValidSense(std::string_view sense) {
  return !sense.empty() && (sense[0] == 'D' || sense[0] == 'N' || sense[0] == 'R' || sense[0] == 'S');
}

// The plane is valid from the start, because "H" already says all about it. The sense is checked
// last, so a record whose striae fail gets no sense note.
void ConvertHorizontalRecord(Tdata& record, const Options& options, ReadFailure* senseFailure,
                             ReadFailure* striaeFailure) {
  record.PlaneValid = true;
  record.DipDirection = 0;
  record.Dip = 0;
  StriaeReading striae;
  const bool read = record.StriaeText.empty()
                        ? Refuse(striaeFailure, ReadCode::StriaeMissing, "the striae are missing")
                        : ReadStriaeAzimuth(record.StriaeText, 0.0f, 0.0f, striae, striaeFailure);
  if (!read) {
    record.StriaeValid = false;
    Prefix(record, StriaeErrorNote);
    // The hint about the expected form is left out when the text already starts with 'A', where
    // the reader's own message says enough.
    if (striaeFailure && !record.StriaeText.empty() && record.StriaeText.front() != 'A')
      striaeFailure->message = "on a horizontal plane the striae are a quadrant azimuth (AN30E): " + striaeFailure->message;
    return;
  }
  record.StriaeValid = true;
  record.StriaeTrend = striae.trend;
  record.StriaePlunge = striae.plunge;
  switch (options.convention) {
    case OrientationConvention::DipDirection: record.DipDirection = striae.trend; break;
    case OrientationConvention::RightHandRule:
      // A trend of 300 gives 300 + 90 + 720 = 1110, which wraps to 30.
      record.DipDirection = WrapAngle(static_cast<float>(striae.trend + 90.0L + 720.0L), 360.0f);
      break;
    case OrientationConvention::LeftHandRule:
      // A trend of 30 gives 30 - 90 + 720 = 660, which wraps to 300.
      record.DipDirection = WrapAngle(static_cast<float>(striae.trend - 90.0L + 720.0L), 360.0f);
      break;
  }
  if (!IsHorizontalSense(record.Sense)) {
    Prefix(record, SenseErrorNote);
    Refuse(senseFailure, ReadCode::SenseNotAccepted, "sense " + Quoted(record.Sense) + " on a horizontal plane: only N or R");
  }
}

// Repeats the tests of the two conversion paths without changing the record, so it must be kept in
// step with them. A horizontal "n" comes back as 'N'.
char AcceptedSense(const Tdata& record) {
  if (record.PlaneText == "H") return IsHorizontalSense(record.Sense) ? UpperCase(record.Sense)[0] : 0;
  return IsValidSense(record.Sense) ? record.Sense[0] : 0;
}

void ConvertRecords(RecordTable& records, int faultCount, const Options& options, ConversionReport* report) {
  // A report used again holds only the failures of this pass.
  if (report) report->failures.clear();
  for (int i = 1; i <= faultCount; ++i) {
    Tdata& record = records[i];
    RecordReasons reasons;
    // Null without a report, so the readers are given nowhere to put a reason.
    RecordReasons* wanted = report ? &reasons : nullptr;
    if (record.PlaneText == "H") {
      ConvertHorizontalRecord(record, options, wanted ? &reasons.sense : nullptr, wanted ? &reasons.striae : nullptr);
    } else {
      ConvertInclinedRecord(record, options, wanted);
    }
    if (!report) continue;
    // Sense, plane, striae is the order that ConversionReport promises within a record.
    AddFailure(*report, i, RecordFailure::Part::Sense, reasons.sense);
    AddFailure(*report, i, RecordFailure::Part::Plane, reasons.plane);
    AddFailure(*report, i, RecordFailure::Part::Striae, reasons.striae);
  }
}

}  // namespace kelvane
