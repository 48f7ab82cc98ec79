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
std::optional<SpaceVector> NamedDirection(double dipDirection, double dip, char sense, const SpaceVector& striae) {
  const SpaceVector dipLine = LineVector(dipDirection, dip);
  if (std::fabs(dipLine.z) < Negligible) {
    if (sense == 'N') return striae;
    if (sense == 'R') return -striae;
    return std::nullopt;
  }
  const SpaceVector dextral = LineVector(dipDirection + 90, 0);
  switch (sense) {
    case 'N': return dipLine;
    case 'R': return -dipLine;
    case 'D': return dextral;
    case 'S': return -dextral;
    default: return std::nullopt;
  }
}

}  // namespace

PlaneAttitude UprightPlane(double dipDirection, double dip) {
  if (dip <= 90.0) return {dipDirection, dip};
  return {dipDirection + 180.0, 180.0 - dip};
}

std::optional<SpaceVector> HangingWallSlip(double dipDirection, double dip, double striaeTrend, double striaePlunge,
                                           std::string_view sense) {
  if (sense.empty() || !IsValidSense(sense)) return std::nullopt;
  const PlaneAttitude plane = UprightPlane(dipDirection, dip);
  const SpaceVector striae = LineVector(striaeTrend, striaePlunge);
  const auto named = NamedDirection(plane.dipDirection, plane.dip, sense.front(), striae);
  if (!named) return std::nullopt;
  const double along = Dot(striae, *named);
  if (std::fabs(along) < Negligible) return std::nullopt;
  return along > 0 ? striae : -striae;
}

std::optional<double> HangingWallAzimuth(double dipDirection, double dip, double striaeTrend, double striaePlunge,
                                         std::string_view sense) {
  const auto slip = HangingWallSlip(dipDirection, dip, striaeTrend, striaePlunge, sense);
  if (!slip || std::hypot(slip->x, slip->y) < Negligible) return std::nullopt;
  const double azimuth = std::atan2(slip->x, slip->y) * 180.0 / std::numbers::pi;
  // A tiny negative azimuth would round to 360 when a turn is added.
  return azimuth < 0 ? std::fmod(azimuth + 360.0, 360.0) : azimuth;
}

}  // namespace kelvane
