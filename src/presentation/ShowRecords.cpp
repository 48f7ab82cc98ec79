/*
 * Turns converted records into the texts of the grid's rows, record i going to row i. The angles
 * are formatted afresh from the stored values on each pass, so a change of options needs no new
 * conversion, and the records themselves are not altered.
 */
#include "presentation/ShowRecords.h"

#include "conversion/AngleArithmetic.h"

namespace kelvane {

namespace {

// The plane azimuth shown: the dip direction or the strike of a hand rule,
// the shift formed in single precision.
float ShownAzimuth(float dipDirection, OrientationConvention convention) {
  // A dip direction of 100 is shifted to 190 under RightHandRule and to 10 under LeftHandRule;
  // WrapAngle takes care of sums outside the circle, such as 300 + 90.
  switch (convention) {
    case OrientationConvention::RightHandRule: return WrapAngle(dipDirection + 90.0f, 360.0f);
    case OrientationConvention::LeftHandRule: return WrapAngle(dipDirection - 90.0f, 360.0f);
    case OrientationConvention::DipDirection: break;
  }
  return dipDirection;
}

}  // namespace

void ShowRecords(const RecordTable& records, int faultCount, const Options& options, ResultGrid& grid) {
  const int digits = Decimals(options.precision);
  const char separator = options.decimalSeparator;
  for (int i = 1; i <= faultCount; ++i) {
    const Tdata& record = records[static_cast<std::size_t>(i)];
    // The plane and the striae are judged separately, so one unread token leaves only its own two
    // angles as "?".
    std::string azimuth = "?", dip = "?", trend = "?", plunge = "?";
    if (record.PlaneValid) {
      azimuth = AngleText(ShownAzimuth(record.DipDirection, options.convention), digits, separator);
      dip = AngleText(record.Dip, digits, separator);
    }
    if (record.StriaeValid) {
      trend = AngleText(record.StriaeTrend, digits, separator);
      plunge = AngleText(record.StriaePlunge, digits, separator);
    }
    // One call for all eight cells rebuilds the row's string once instead of eight times.
    grid.SetCells(i, 1, {record.PlaneText, record.StriaeText, azimuth, dip, trend, plunge, record.Sense, record.Remark});
  }
}

// Clearing first matters for rows past faultCount, which ShowRecords does not write.
void RedisplayRecords(const RecordTable& records, int faultCount, const Options& options, ResultGrid& grid) {
  grid.ClearColumn(ResultGrid::RemarkColumn);
  ShowRecords(records, faultCount, options, grid);
}

}  // namespace kelvane
