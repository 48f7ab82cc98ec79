#include "presentation/ShowRecords.h"

#include "conversion/AngleArithmetic.h"

namespace kelvane {

namespace {

// The plane azimuth shown: the dip direction or the strike of a hand rule,
// the shift formed in single precision.
float ShownAzimuth(float dipDirection, OrientationConvention convention) {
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
    grid.SetCell(1, i, record.PlaneText);
    grid.SetCell(2, i, record.StriaeText);
    if (record.PlaneValid) {
      grid.SetCell(3, i, AngleText(ShownAzimuth(record.DipDirection, options.convention), digits, separator));
      grid.SetCell(4, i, AngleText(record.Dip, digits, separator));
    } else {
      grid.SetCell(3, i, "?");
      grid.SetCell(4, i, "?");
    }
    if (record.StriaeValid) {
      grid.SetCell(5, i, AngleText(record.StriaeTrend, digits, separator));
      grid.SetCell(6, i, AngleText(record.StriaePlunge, digits, separator));
    } else {
      grid.SetCell(5, i, "?");
      grid.SetCell(6, i, "?");
    }
    grid.SetCell(7, i, record.Sense);
    grid.SetCell(8, i, record.Remark);
  }
}

void RedisplayRecords(const RecordTable& records, int faultCount, const Options& options, ResultGrid& grid) {
  grid.ClearColumn(ResultGrid::RemarkColumn);
  ShowRecords(records, faultCount, options, grid);
}

}  // namespace kelvane
