#include "kinematics/FaultAxes.h"

#include <cmath>
#include <numbers>

#include "kinematics/SlipVector.h"

namespace kelvane {

SpaceVector HangingWallNormal(double dipDirection, double dip) {
  // The line at 90 degrees above the dip line, in the vertical plane of the dip direction.
  const PlaneAttitude plane = UprightPlane(dipDirection, dip);
  return LineVector(plane.dipDirection, plane.dip - 90);
}

std::optional<FaultSlip> FaultSlipOf(const PlaneAttitude& plane, double striaeTrend, double striaePlunge,
                                     std::string_view sense) {
  const auto slip = HangingWallSlip(plane, striaeTrend, striaePlunge, sense);
  if (!slip) return std::nullopt;
  return FaultSlipOf(plane, *slip);
}

std::optional<FaultSlip> FaultSlipOf(const PlaneAttitude& plane, const SpaceVector& slip) {
  const SpaceVector normal = HangingWallNormal(plane.dipDirection, plane.dip);
  const SpaceVector inPlane = slip - Dot(slip, normal) * normal;
  // sin(0.01 degree): a shorter projection has no direction worth the name.
  if (Length(inPlane) < std::sin(0.01 * std::numbers::pi / 180)) return std::nullopt;
  return FaultSlip{normal, Normalized(inPlane)};
}

FaultAxes AxesOf(const FaultSlip& fault) {
  const SpaceVector pole = -fault.normal;
  const SpaceVector p = Normalized(pole + fault.slip), t = Normalized(pole - fault.slip);
  return {p, t, Cross(p, t)};
}

}  // namespace kelvane
