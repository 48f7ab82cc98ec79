#include "kinematics/Rake.h"

#include <cmath>
#include <numbers>

#include "kinematics/SlipVector.h"

namespace kelvane {

double SeismologicalStrike(double dipDirection) {
  const double strike = std::fmod(dipDirection - 90.0, 360.0);
  return strike < 0 ? strike + 360.0 : strike;
}

std::optional<double> Rake(double dipDirection, double dip, double striaeTrend, double striaePlunge,
                           std::string_view sense) {
  const auto slip = HangingWallSlip(dipDirection, dip, striaeTrend, striaePlunge, sense);
  if (!slip) return std::nullopt;
  const SpaceVector strike = LineVector(dipDirection - 90.0, 0);
  const SpaceVector upDip = -LineVector(dipDirection, dip);
  const double rake = std::atan2(Dot(*slip, upDip), Dot(*slip, strike)) * 180.0 / std::numbers::pi;
  // atan2 gives -180 for a slip exactly against the strike with a negative zero upward.
  return rake <= -180.0 ? 180.0 : rake;
}

}  // namespace kelvane
