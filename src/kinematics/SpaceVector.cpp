/*
 * Converts a line's trend and plunge in degrees to a unit vector and back, and measures the angle
 * between two lines.
 */
#include "kinematics/SpaceVector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "conversion/SineCosine.h"

namespace kelvane {

constexpr double Degrees = 180.0 / std::numbers::pi;

double Length(const SpaceVector& v) { return std::sqrt(Dot(v, v)); }

SpaceVector Normalized(const SpaceVector& v) {
  const double length = Length(v);
  return length > 0 ? (1.0 / length) * v : v;
}

SpaceVector LineVector(double trend, double plunge) {
  const SineCosine<double> t = SinCos(trend / Degrees), p = SinCos(plunge / Degrees);
  // The minus turns a downward plunge into negative z: trend 90, plunge 0 gives (1, 0, 0) and
  // plunge 90 gives (0, 0, -1), up to rounding.
  return {p.cosine * t.sine, p.cosine * t.cosine, -p.sine};
}

TrendPlunge LineOf(const SpaceVector& v) {
  const SpaceVector u = Normalized(v);
  const SpaceVector down = u.z > 1e-12 ? -u : u;
  const double horizontal = std::hypot(down.x, down.y);
  double trend = horizontal > 0 ? std::atan2(down.x, down.y) * Degrees : 0.0;
  if (trend < 0) trend = std::fmod(trend + 360.0, 360.0);  // a tiny negative angle stays below 360
  // A z between 0 and 1e-12 is not turned round above, so the clamp keeps its plunge at 0 instead
  // of just below.
  return {trend, std::atan2(std::max(-down.z, 0.0), horizontal) * Degrees};
}

double AngleBetweenLines(const SpaceVector& a, const SpaceVector& b) {
  // The arc tangent of |a x b| / |a . b| keeps its precision near 0 and 90.
  return std::atan2(Length(Cross(a, b)), std::fabs(Dot(a, b))) * Degrees;
}

}  // namespace kelvane
