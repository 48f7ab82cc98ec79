#pragma once
// The conversion pass: reads every record's plane and striae, sets the
// validity flags and puts error and misfit notes in front of the remark.

#include <string_view>
#include <vector>

#include "conversion/ReadFailure.h"
#include "conversion/StriaeNotations.h"
#include "records/Options.h"
#include "records/Tdata.h"

namespace kelvane {

inline constexpr std::string_view SenseErrorNote = "! Error in sense ";
inline constexpr std::string_view StriaeErrorNote = "! Error in striae ";

// What the pass learned of the records beyond what they hold: the reason
// for each note or flag it set against a record, filled at the very step
// that sets it.
struct RecordFailure {
  enum class Part { Sense, Plane, Striae };
  int recordNumber = 0;
  Part part = Part::Plane;
  ReadFailure reason;
};
struct ConversionReport {
  std::vector<RecordFailure> failures;  // in record order; sense before plane before striae
};

// Converts records 1 to faultCount in order. Precision sets the decimals of
// misfit notes; the orientation convention is used for horizontal planes.
// With `report`, also says why.
void ConvertRecords(RecordTable& records, int faultCount, const Options& options, ConversionReport* report = nullptr);

// A record whose plane token is "H": dip 0, striae read as a quadrant azimuth,
// the dip direction derived from the azimuth by the convention, sense N or R.
// The failures, when given, receive the reasons for the sense and striae notes.
void ConvertHorizontalRecord(Tdata& record, const Options& options, ReadFailure* senseFailure = nullptr,
                             ReadFailure* striaeFailure = nullptr);

// True when the sense token starts with D, N, R or S (case-sensitive).
bool IsValidSense(std::string_view sense);

// The sense letter (N, R, D or S) that the pass accepts for the record, or 0
// where it puts the sense error note in front or finds no sense: a
// horizontal record takes N or R in either case, any other record the first
// letter of its sense token.
char AcceptedSense(const Tdata& record);

}  // namespace kelvane
