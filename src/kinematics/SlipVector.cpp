#include "kinematics/SlipVector.h"

#include <cmath>
#include <numbers>

#include "conversion/ConversionPass.h"

namespace kelvane {
namespace {

// Below this a component counts as zero: the readers' single-precision
// angles leave about 1e-7 where the exact value is 0.
constexpr double Negligible = 1e-6;

// The direction that the sense names: the hanging wall's slip has a positive
// component along it.
std::optional<SpaceVector> NamedDirection(const PlaneAttitude& plane, char sense) {
  switch (sense) {
    case 'N': return LineVector(plane.dipDirection, plane.dip);
    case 'R': return -LineVector(plane.dipDirection, plane.dip);
    case 'D': return LineVector(plane.dipDirection + 90, 0);
    case 'S': return -LineVector(plane.dipDirection + 90, 0);
    default: return std::nullopt;
  }
}

}  // namespace

PlaneAttitude UprightPlane(double dipDirection, double dip) {
  if (dip <= 90.0) return {dipDirection, dip};
  return {dipDirection + 180.0, 180.0 - dip};
}

PlaneAttitude SlipPlaneOf(const Tdata& record) {
  if (record.PlaneText == "H") return {record.StriaeTrend, 0.0};
  return UprightPlane(record.DipDirection, record.Dip);
}

std::optional<SpaceVector> HangingWallSlip(const PlaneAttitude& plane, double striaeTrend, double striaePlunge,
                                           std::string_view sense) {
  if (sense.empty() || !IsValidSense(sense)) return std::nullopt;
  const auto named = NamedDirection(UprightPlane(plane.dipDirection, plane.dip), sense.front());
  if (!named) return std::nullopt;
  const SpaceVector striae = LineVector(striaeTrend, striaePlunge);
  const double along = Dot(striae, *named);
  if (std::fabs(along) < Negligible) return std::nullopt;
  return along > 0 ? striae : -striae;
}

std::optional<double> HangingWallAzimuth(const PlaneAttitude& plane, double striaeTrend, double striaePlunge,
                                         std::string_view sense) {
  const auto slip = HangingWallSlip(plane, striaeTrend, striaePlunge, sense);
  if (!slip || std::hypot(slip->x, slip->y) < Negligible) return std::nullopt;
  const double azimuth = std::atan2(slip->x, slip->y) * 180.0 / std::numbers::pi;
  // A tiny negative azimuth would round to 360 when a turn is added.
  return azimuth < 0 ? std::fmod(azimuth + 360.0, 360.0) : azimuth;
}

}  // namespace kelvane
