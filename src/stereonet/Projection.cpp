#include "stereonet/Projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvane {
namespace {

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// cos and sin of a = 180 * i / CurveSegments degrees, i = 0..CurveSegments:
// the same for every curve, so computed once rather than twice per point.
struct HalfTurnSteps {
  double cosine[CurveSegments + 1];
  double sine[CurveSegments + 1];
  HalfTurnSteps() {
    for (int i = 0; i <= CurveSegments; ++i) {
      const double a = std::numbers::pi * i / CurveSegments;
      cosine[i] = std::cos(a);
      sine[i] = std::sin(a);
    }
  }
};

// The projected lines centre + cos(a) * first + sin(a) * second for a from
// 0 to 180 degrees: half of a circle on the sphere.
PlotPath HalfTurn(const SpaceVector& centre, const SpaceVector& first, const SpaceVector& second,
                  ProjectionKind projection) {
  static const HalfTurnSteps steps;
  PlotPath path;
  path.reserve(CurveSegments + 1);
  for (int i = 0; i <= CurveSegments; ++i) {
    const double c = steps.cosine[i], s = steps.sine[i];
    path.push_back(ProjectVector({centre.x + c * first.x + s * second.x, centre.y + c * first.y + s * second.y,
                                  centre.z + c * first.z + s * second.z},
                                 projection));
  }
  return path;
}

}  // namespace

PlotPoint ProjectVector(const SpaceVector& direction, ProjectionKind projection) {
  const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  if (length == 0) return {};
  double x = direction.x / length, y = direction.y / length, z = direction.z / length;
  if (z > 0) x = -x, y = -y, z = -z;
  // For a unit vector with z <= 0: equal-area radius sqrt(1 + z) along a
  // horizontal part of length sqrt(1 - z^2) gives the factor 1 / sqrt(1 - z);
  // equal-angle radius sqrt(1 - z^2) / (1 - z) gives 1 / (1 - z).
  const double factor = projection == ProjectionKind::EqualArea ? 1.0 / std::sqrt(1.0 - z) : 1.0 / (1.0 - z);
  return {static_cast<float>(x * factor), static_cast<float>(y * factor)};
}

PlotPoint ProjectLine(double trend, double plunge, ProjectionKind projection) {
  return ProjectVector(LineVector(trend, plunge), projection);
}

SpaceVector DirectionAt(PlotPoint point, ProjectionKind projection) {
  const double x = point.x, y = point.y, r2 = x * x + y * y;
  // Equal-area: r = sqrt(1 + z); equal-angle: r^2 = (1 + z) / (1 - z).
  const double z = projection == ProjectionKind::EqualArea ? std::min(r2 - 1, 1.0) : (r2 - 1) / (r2 + 1);
  const double r = std::sqrt(r2);
  if (r == 0) return {0, 0, -1};
  const double horizontal = std::sqrt(std::max(0.0, 1 - z * z));
  return {horizontal * x / r, horizontal * y / r, z};
}

PlotPath GreatCircle(double dipDirection, double dip, ProjectionKind projection) {
  SpaceVector dipLine = LineVector(dipDirection, dip);
  // Beyond 90 the dip line points upward; its other end is the lower one.
  if (dipLine.z > 0) dipLine = {-dipLine.x, -dipLine.y, -dipLine.z};
  if (dipLine.z > -1e-9) return {};
  return HalfTurn({}, LineVector(dipDirection + 90, 0), dipLine, projection);
}

PlotPath ConeCircle(double axisTrend, double halfAngle, ProjectionKind projection) {
  const SpaceVector axis = LineVector(axisTrend, 0);
  const SpaceVector across = LineVector(axisTrend + 90, 0);
  const double c = std::cos(Radians(halfAngle)), s = std::sin(Radians(halfAngle));
  return HalfTurn({c * axis.x, c * axis.y, 0}, {s * across.x, s * across.y, 0}, {0, 0, -s}, projection);
}

}  // namespace kelvane
