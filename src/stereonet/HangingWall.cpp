#include "stereonet/HangingWall.h"

#include <cmath>
#include <numbers>

#include "conversion/ConversionPass.h"
#include "stereonet/Projection.h"

namespace kelvane {
namespace {

// Below this a component counts as zero: the readers' single-precision
// angles leave about 1e-7 where the exact value is 0.
constexpr double Negligible = 1e-6;

double DotProduct(const SpaceVector& a, const SpaceVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The direction that the sense names: the hanging wall's slip has a positive
// component along it.
std::optional<SpaceVector> NamedDirection(double dipDirection, double dip, char sense, const SpaceVector& striae) {
  const SpaceVector dipLine = LineVector(dipDirection, dip);
  if (std::fabs(dipLine.z) < Negligible) {
    if (sense == 'N') return striae;
    if (sense == 'R') return SpaceVector{-striae.x, -striae.y, -striae.z};
    return std::nullopt;
  }
  const SpaceVector dextral = LineVector(dipDirection + 90, 0);
  switch (sense) {
    case 'N': return dipLine;
    case 'R': return SpaceVector{-dipLine.x, -dipLine.y, -dipLine.z};
    case 'D': return dextral;
    case 'S': return SpaceVector{-dextral.x, -dextral.y, -dextral.z};
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<double> HangingWallAzimuth(double dipDirection, double dip, double striaeTrend, double striaePlunge,
                                         std::string_view sense) {
  if (sense.empty() || !IsValidSense(sense)) return std::nullopt;
  const SpaceVector striae = LineVector(striaeTrend, striaePlunge);
  const auto named = NamedDirection(dipDirection, dip, sense.front(), striae);
  if (!named) return std::nullopt;
  const double along = DotProduct(striae, *named);
  if (std::fabs(along) < Negligible) return std::nullopt;
  const double end = along > 0 ? 1.0 : -1.0;
  const double east = end * striae.x, north = end * striae.y;
  if (std::hypot(east, north) < Negligible) return std::nullopt;
  const double azimuth = std::atan2(east, north) * 180.0 / std::numbers::pi;
  // A tiny negative azimuth would round to 360 when a turn is added.
  return azimuth < 0 ? std::fmod(azimuth + 360.0, 360.0) : azimuth;
}

}  // namespace kelvane
