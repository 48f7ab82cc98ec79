#include "import/SlipFromRake.h"

#include <array>
#include <cmath>
#include <numbers>

namespace kelvane {

namespace {

struct Vector {
  double x, y, z;  // east, north, up
};

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

Vector Horizontal(double azimuth) { return {std::sin(Radians(azimuth)), std::cos(Radians(azimuth)), 0}; }

// Down the dip of the plane.
Vector DownDip(double dipDirection, double dip) {
  const double c = std::cos(Radians(dip));
  return {std::sin(Radians(dipDirection)) * c, std::cos(Radians(dipDirection)) * c, -std::sin(Radians(dip))};
}

Vector Combined(double a, const Vector& u, double b, const Vector& v) {
  return {a * u.x + b * v.x, a * u.y + b * v.y, a * u.z + b * v.z};
}

// The line of `v` by its lower end.
StriaeLine LineOf(Vector v) {
  if (v.z > 0) v = {-v.x, -v.y, -v.z};
  const double horizontal = std::hypot(v.x, v.y);
  double trend = Degrees(std::atan2(v.x, v.y));
  if (trend < 0) trend += 360;
  if (trend >= 360) trend -= 360;
  return {trend, Degrees(std::atan2(-v.z, horizontal))};
}

}  // namespace

RakeSlip SlipOfRake(double dipDirection, double dip, double rake) {
  const Vector strike = Horizontal(dipDirection - 90);
  const Vector downDip = DownDip(dipDirection, dip);
  const Vector upDip{-downDip.x, -downDip.y, -downDip.z};
  const double along = std::cos(Radians(rake)), up = std::sin(Radians(rake));
  const Vector hangingWall = Combined(along, strike, up, upDip);
  RakeSlip slip{LineOf(hangingWall), 0};
  if (std::fabs(up) >= std::fabs(along)) slip.sense = up > 0 ? 'R' : 'N';
  else slip.sense = along > 0 ? 'S' : 'D';
  // A horizontal line has two lower ends. On a plane written H the field
  // book's N slips toward the trend written and R away from it, so R's line
  // is written by the end opposite the slip (a plane written with its dip
  // direction reads either end alike).
  if (hangingWall.z == 0 && slip.sense == 'R') slip.line.trend = std::fmod(slip.line.trend + 180, 360.0);
  return slip;
}

void RoundedLine(const StriaeLine& line, ImportedFault& fault) {
  fault.trend = RoundedNumber(line.trend, StriaePlaces);
  if (Compare(fault.trend, WholeNumber(360)) >= 0) fault.trend = WholeNumber(0);
  fault.plunge = RoundedNumber(line.plunge, StriaePlaces);
}

ImportedFault FaultOfRake(ForeignNumber dipDirection, ForeignNumber dip, ForeignNumber rake) {
  const RakeSlip slip = SlipOfRake(dipDirection.Value(), dip.Value(), rake.Value());
  ImportedFault fault{dipDirection, dip, {}, {}, slip.sense};
  RoundedLine(slip.line, fault);
  return fault;
}

std::optional<StriaeLine> LineOfPitch(double dipDirection, double dip, double pitch, double compass) {
  // The strike end within 90 degrees of the compass direction.
  const double offset = std::remainder(compass - (dipDirection - 90), 360.0);
  double end;
  if (std::fabs(offset) < 90) end = dipDirection - 90;
  else if (std::fabs(offset) > 90) end = dipDirection + 90;
  else if (pitch == 90) end = dipDirection;  // the dip line itself: either end will do
  else return std::nullopt;
  return LineOf(Combined(std::cos(Radians(pitch)), Horizontal(end), std::sin(Radians(pitch)),
                         DownDip(dipDirection, dip)));
}

std::optional<double> CompassAzimuth(std::string_view letters) {
  static constexpr std::array<std::string_view, 16> Points = {"N",  "NNE", "NE", "ENE", "E",  "ESE", "SE", "SSE",
                                                              "S",  "SSW", "SW", "WSW", "W",  "WNW", "NW", "NNW"};
  for (std::size_t i = 0; i < Points.size(); ++i)
    if (letters == Points[i]) return 22.5 * static_cast<double>(i);
  return std::nullopt;
}

}  // namespace kelvane
