#pragma once
// Angles in the plane of a fault: the rake of its slip (Aki & Richards), as
// the stress-inversion programs read it, and the striae's angle from the
// strike, by which the problem list judges a sense.

#include <optional>
#include <string_view>

#include "kinematics/SlipVector.h"

namespace kelvane {

// The strike by the convention of seismology (the dip lies to its right):
// dip direction - 90, degrees in [0, 360).
double SeismologicalStrike(double dipDirection);

// The rake (degrees, in (-180, 180]) of the slip that HangingWallSlip gives
// for the plane and the striae (trend, plunge) under the sense, measured in
// the upright plane from its seismological strike, upward positive: 0
// left-lateral, +90 reverse, 180 right-lateral, -90 normal. On a plane of
// dip 0 "upward" is away from the dip direction, so the rake is continuous
// as the dip goes to 0. Computed in double precision from the angles given
// (no rounding). Nothing where HangingWallSlip gives nothing: N or R with
// striae along the strike, D or S with striae along the dip line, or a sense
// other than N, R, D, S.
std::optional<double> Rake(const PlaneAttitude& plane, double striaeTrend, double striaePlunge, std::string_view sense);
// The same rake of a slip that HangingWallSlip gave for the plane.
double Rake(const PlaneAttitude& plane, const SpaceVector& slip);

// The angle (degrees, 0 to 90) between the strike and the striae's
// projection onto the plane (dip direction, dip; as given, also overturned
// or horizontal); nothing where the projection is shorter than 1e-6 of the
// striae's unit length (striae along the plane's normal). Double
// precision, unrounded.
std::optional<double> StriaeAngleFromStrike(const PlaneAttitude& plane, double striaeTrend, double striaePlunge);

}  // namespace kelvane
