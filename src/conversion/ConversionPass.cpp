#include "conversion/ConversionPass.h"

#include "conversion/AngleArithmetic.h"
#include "conversion/Letters.h"
#include "conversion/PlaneNotations.h"
#include "conversion/StriaeNotations.h"

namespace kelvane {

namespace {

void Prefix(Tdata& record, std::string_view note) { record.Remark.insert(0, note); }

void ConvertInclinedRecord(Tdata& record, const Options& options) {
  if (record.Sense.empty()) return;
  if (!IsValidSense(record.Sense)) Prefix(record, SenseErrorNote);
  if (!ReadFaultPlane(record.PlaneText, record.DipDirection, record.Dip)) {
    record.PlaneValid = false;
    return;
  }
  record.PlaneValid = true;
  StriaeReading striae;
  const StriaeSettings settings{options.projectStriae, options.decimalSeparator};
  record.StriaeValid = ReadStriae(record.StriaeText, record.DipDirection, record.Dip, settings, striae);
  if (!record.StriaeValid) return;
  record.StriaeTrend = striae.trend;
  record.StriaePlunge = striae.plunge;
  record.Misfit = striae.misfit;
  if (striae.misfit >= 0)
    Prefix(record, "Misfit=" + AngleText(striae.misfit, Decimals(options.precision), options.decimalSeparator) + " ");
}

bool IsHorizontalSense(std::string_view sense) {
  const std::string upper = UpperCase(sense);
  return upper == "N" || upper == "R";
}

}  // namespace

bool IsValidSense(std::string_view sense) {
  return !sense.empty() && (sense[0] == 'D' || sense[0] == 'N' || sense[0] == 'R' || sense[0] == 'S');
}

void ConvertHorizontalRecord(Tdata& record, const Options& options) {
  record.PlaneValid = true;
  record.DipDirection = 0;
  record.Dip = 0;
  StriaeReading striae;
  if (record.StriaeText.empty() || !ReadStriaeAzimuth(record.StriaeText, 0.0f, 0.0f, striae)) {
    record.StriaeValid = false;
    Prefix(record, StriaeErrorNote);
    return;
  }
  record.StriaeValid = true;
  record.StriaeTrend = striae.trend;
  record.StriaePlunge = striae.plunge;
  switch (options.convention) {
    case OrientationConvention::DipDirection: record.DipDirection = striae.trend; break;
    case OrientationConvention::RightHandRule:
      record.DipDirection = WrapAngle(static_cast<float>(striae.trend + 90.0L + 720.0L), 360.0f);
      break;
    case OrientationConvention::LeftHandRule:
      record.DipDirection = WrapAngle(static_cast<float>(striae.trend - 90.0L + 720.0L), 360.0f);
      break;
  }
  if (!IsHorizontalSense(record.Sense)) Prefix(record, SenseErrorNote);
}

char AcceptedSense(const Tdata& record) {
  if (record.PlaneText == "H") return IsHorizontalSense(record.Sense) ? UpperCase(record.Sense)[0] : 0;
  return IsValidSense(record.Sense) ? record.Sense[0] : 0;
}

void ConvertRecords(RecordTable& records, int faultCount, const Options& options) {
  for (int i = 1; i <= faultCount; ++i) {
    Tdata& record = records[i];
    if (record.PlaneText == "H") {
      ConvertHorizontalRecord(record, options);
    } else {
      ConvertInclinedRecord(record, options);
    }
  }
}

}  // namespace kelvane
