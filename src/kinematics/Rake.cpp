/*
 * Measures the direction of slip within a fault plane as an angle from the strike: signed over the
 * full circle when the sense is known, or 0 to 90 degrees for bare striae. Dip directions and
 * angles come in as degrees.
 */
#include "kinematics/Rake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvane {

double SeismologicalStrike(double dipDirection) {
  // fmod keeps the sign of its first argument: dip direction 045 gives -45, which becomes 315.
  const double strike = std::fmod(dipDirection - 90.0, 360.0);
  return strike < 0 ? strike + 360.0 : strike;
}

std::optional<double> Rake(const PlaneAttitude& plane, double striaeTrend, double striaePlunge, std::string_view sense) {
  const auto slip = HangingWallSlip(plane, striaeTrend, striaePlunge, sense);
  if (!slip) return std::nullopt;
  return Rake(plane, *slip);
}

double Rake(const PlaneAttitude& plane, const SpaceVector& slip) {
  const PlaneAttitude upright = UprightPlane(plane.dipDirection, plane.dip);
  const SpaceVector strike = LineVector(upright.dipDirection - 90.0, 0);
  const SpaceVector upDip = -LineVector(upright.dipDirection, upright.dip);
  // Slip along the strike gives 0, straight up the dip 90 and straight down it -90. atan2 uses
  // only the ratio and signs, so the slip's length does not matter.
  const double rake = std::atan2(Dot(slip, upDip), Dot(slip, strike)) * 180.0 / std::numbers::pi;
  // atan2 gives -180 for a slip exactly against the strike with a negative zero upward.
  return rake <= -180.0 ? 180.0 : rake;
}

std::optional<double> StriaeAngleFromStrike(const PlaneAttitude& plane, double striaeTrend, double striaePlunge) {
  const SpaceVector line = LineVector(striaeTrend, striaePlunge);
  const double d = plane.dipDirection * std::numbers::pi / 180, dip = plane.dip * std::numbers::pi / 180;
  const double sinD = std::sin(d), cosD = std::cos(d), sinDip = std::sin(dip), cosDip = std::cos(dip);
  const SpaceVector normal{sinDip * sinD, sinDip * cosD, cosDip};  // upward
  const double across = Dot(line, normal);
  const SpaceVector inPlane{line.x - across * normal.x, line.y - across * normal.y, line.z - across * normal.z};
  const double length = std::sqrt(Dot(inPlane, inPlane));
  // Striae along the plane's normal leave no direction in the plane to measure.
  if (length < 1e-6) return std::nullopt;
  const SpaceVector strike{cosD, -sinD, 0};  // toward dip direction + 90
  // fabs makes both ends of the line equal, and min keeps rounding above 1 from making acos return
  // NaN.
  return std::acos(std::min(1.0, std::fabs(Dot(inPlane, strike)) / length)) * 180 / std::numbers::pi;
}

}  // namespace kelvane
