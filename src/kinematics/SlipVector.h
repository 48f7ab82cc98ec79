#pragma once
// The hanging wall's slip on a fault: the one rule that the stereonet's
// arrows, the exports and the stress analysis share. The hanging wall is
// the block on the dip-direction side of the plane; its slip vector is the
// striae line taken in the direction that the sense names.

#include <optional>
#include <string_view>

#include "kinematics/SpaceVector.h"

namespace kelvane {

// A plane by its dip direction and dip, degrees.
struct PlaneAttitude {
  double dipDirection = 0, dip = 0;
};

// A dip beyond 90 is the plane overturned past the vertical: the same plane
// as dip direction + 180 with dip 180 - dip, whose hanging wall is the upper
// block. Other planes are returned as they are. Exact in double for float input.
PlaneAttitude UprightPlane(double dipDirection, double dip);

// The unit slip vector (x east, y north, z up) of the hanging wall of the
// plane (dip direction, dip; degrees) along the striae (trend, plunge;
// degrees), for a sense token whose first letter is N (normal: the vector
// goes down), R (reverse: up), D (dextral: toward dip direction + 90) or S
// (sinistral: toward dip direction - 90). An oblique line gives an oblique
// vector: the end of the line chosen is the one with a positive component
// along the direction the sense names.
//
// A dip above 90 is read as the same plane turned upright (UprightPlane).
//
// On a horizontal plane (dip 0) the hanging wall is the upper block: N
// moves it toward the striae as written, R the other way; D and S name no end.
//
// Nothing for any other sense, or when the striae have no component along
// the direction the sense names (dip slip called dextral, strike slip
// called normal).
std::optional<SpaceVector> HangingWallSlip(double dipDirection, double dip, double striaeTrend, double striaePlunge,
                                           std::string_view sense);

// The azimuth (degrees, [0, 360)) of the slip's horizontal part: the
// direction of the stereonet's arrow (the Angelier convention). Nothing
// where HangingWallSlip gives nothing, or for vertical slip.
std::optional<double> HangingWallAzimuth(double dipDirection, double dip, double striaeTrend, double striaePlunge,
                                         std::string_view sense);

}  // namespace kelvane
