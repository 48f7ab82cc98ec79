#pragma once
// The rake of a fault's slip (Aki & Richards), as the stress-inversion
// programs read it: the angle in the plane from the strike direction to the
// hanging wall's slip vector, counted upward.

#include <optional>
#include <string_view>

namespace kelvane {

// The strike by the convention of seismology (the dip lies to its right):
// dip direction - 90, degrees in [0, 360).
double SeismologicalStrike(double dipDirection);

// The rake (degrees, in (-180, 180]) of the slip that HangingWallSlip gives
// for the plane (dip direction, dip) and the striae (trend, plunge) under the
// sense: 0 left-lateral, +90 reverse, 180 right-lateral, -90 normal. Computed
// in double precision from the angles given (no rounding). Nothing where
// HangingWallSlip gives nothing: N or R with striae along the strike, D or S
// with striae along the dip line, or a sense other than N, R, D, S.
std::optional<double> Rake(double dipDirection, double dip, double striaeTrend, double striaePlunge,
                           std::string_view sense);

}  // namespace kelvane
