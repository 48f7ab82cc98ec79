#pragma once
// The hanging wall's slip on a fault: the one rule that the stereonet's
// arrows, the exports, the problem list and the stress analysis share. The
// hanging wall is the block on the dip-direction side of the plane; its slip
// vector is the striae line taken in the direction that the sense names.

#include <optional>
#include <string_view>

#include "kinematics/SpaceVector.h"
#include "records/Tdata.h"

namespace kelvane {

// A plane by its dip direction and dip, degrees.
struct PlaneAttitude {
  double dipDirection = 0, dip = 0;
};

// A dip beyond 90 is the plane overturned past the vertical: the same plane
// as dip direction + 180 with dip 180 - dip, whose hanging wall is the upper
// block. Other planes are returned as they are. Exact in double for float input.
PlaneAttitude UprightPlane(double dipDirection, double dip);

// The plane of a converted record as the slip rule reads it, upright. A
// plane written with a dip direction keeps it at every dip, 0 included
// (NS0E dips 0 toward 090). H is written without one (the dip direction the
// record stores follows the display's orientation convention): it is read as
// the horizontal plane that dips toward its striae's trend, so N moves the
// upper block along the striae as written, R the other way, and D or S names
// no end.
PlaneAttitude SlipPlaneOf(const Tdata& record);

// The unit slip vector (x east, y north, z up) of the hanging wall of
// `plane` along the striae (trend, plunge; degrees), for a sense token whose
// first letter is N (normal: the slip has a component down the dip line),
// R (reverse: up it), D (dextral: toward dip direction + 90) or S
// (sinistral: toward dip direction - 90). An oblique line gives an oblique
// vector: the end of the line chosen is the one with a positive component
// along the direction the sense names. A dip above 90 is read as the same
// plane turned upright (UprightPlane).
//
// The dip line keeps the plane's dip direction however small the dip, so
// the rule is continuous in the dip: on a plane of dip 0, N moves the
// hanging wall toward the dip direction and R away from it.
//
// Nothing for any other sense, or when the striae have no component along
// the direction the sense names (within 1e-6 of their unit length: dip slip
// called dextral, strike slip called normal).
std::optional<SpaceVector> HangingWallSlip(const PlaneAttitude& plane, double striaeTrend, double striaePlunge,
                                           std::string_view sense);

// The azimuth (degrees, [0, 360)) of the slip's horizontal part: the
// direction of the stereonet's arrow (the Angelier convention). Nothing
// where HangingWallSlip gives nothing, or for vertical slip.
std::optional<double> HangingWallAzimuth(const PlaneAttitude& plane, double striaeTrend, double striaePlunge,
                                         std::string_view sense);

}  // namespace kelvane
