#pragma once
// The hanging wall's movement on a fault, for the arrows of the stereonet
// (the Angelier convention: on the striae point, an arrow for the
// horizontal direction in which the hanging wall moves).

#include <optional>
#include <string_view>

namespace kelvane {

// The azimuth (degrees, [0, 360)) toward which the hanging wall of the plane
// (dip direction, dip) moves along the striae (trend, plunge), for a sense
// token whose first letter is N (normal: down the dip), R (reverse: up the
// dip), D (dextral: the far block moves to the right as seen across the
// fault, along dip direction + 90) or S (sinistral: to the left). The slip
// is the end of the striae line that the sense names, so an oblique line
// gives an oblique arrow.
//
// On a horizontal plane (dip 0) the hanging wall is the upper block: N moves
// it toward the striae trend as written, R the other way; D and S name no end.
//
// Nothing for any other sense, when the striae have no component along the
// direction the sense names (dip slip called dextral, strike slip called
// normal), or when the slip is vertical and has no horizontal direction.
std::optional<double> HangingWallAzimuth(double dipDirection, double dip, double striaeTrend, double striaePlunge,
                                         std::string_view sense);

}  // namespace kelvane
