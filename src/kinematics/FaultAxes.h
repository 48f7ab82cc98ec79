#pragma once
// A fault as the stress analysis sees it, and its kinematic axes.
//
// Frame: x east, y north, z up; unit vectors. The hanging wall is the block
// on the dip-direction side of the plane (the upper block of an inclined
// plane). `normal` points from the footwall into the hanging wall; `slip`
// is the hanging wall's slip (see SlipVector.h for the rule of the senses),
// turned into the plane where the measured striae leave it slightly.

#include <optional>
#include <string_view>

#include "kinematics/SlipVector.h"

namespace kelvane {

struct FaultSlip {
  SpaceVector normal;
  SpaceVector slip;
};

// The unit normal of a plane (dip direction, dip; degrees) that points into
// its hanging wall: up and toward the dip direction, horizontal toward the
// dip direction on a vertical plane, straight up on a horizontal one. An
// overturned plane (dip above 90) is turned upright first (UprightPlane).
SpaceVector HangingWallNormal(double dipDirection, double dip);

// The fault of a plane (a record's: SlipPlaneOf), striae and sense: nothing
// where HangingWallSlip gives nothing, or where the striae stand within 0.01
// degree of the plane's normal, so that they have no direction in the plane.
std::optional<FaultSlip> FaultSlipOf(const PlaneAttitude& plane, double striaeTrend, double striaePlunge,
                                     std::string_view sense);
// The same fault of a slip that HangingWallSlip gave for the plane.
std::optional<FaultSlip> FaultSlipOf(const PlaneAttitude& plane, const SpaceVector& slip);

// The P (shortening), T (extension) and B (null) axes of a fault: P and T
// lie at 45 degrees from the plane, in the plane of its normal and slip, and
// B is normal to both. With p the plane's downward pole (-normal) and u the
// slip: P along p + u, T along p - u, B along P x T. Reported as lines
// (LineOf): a horizontal axis keeps the end these sums give, so plane
// 090/90 with dextral striae 000/00 has P 225/00 and T 315/00.
struct FaultAxes {
  SpaceVector p, t, b;
};
FaultAxes AxesOf(const FaultSlip& fault);

}  // namespace kelvane
