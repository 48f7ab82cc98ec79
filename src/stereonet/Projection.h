#pragma once
// Lower-hemisphere projection of lines and planes onto the stereonet's
// picture plane. The primitive circle has radius 1 and its centre at the
// origin; x points east and y north. Computed in double and stored as float:
// a float is a hundred-thousandth of a pixel on any picture we draw.
//
// Equal-area (Schmidt): a line of plunge p plots at radius
// sqrt(2) * sin((90 - p) / 2), which is 1 at the primitive (the classic
// Lambert radius 2 sin((90 - p) / 2) of a unit sphere divided by sqrt(2)).
// Equal-angle (Wulff): radius tan((90 - p) / 2), also 1 at the primitive.

#include <vector>

#include "kinematics/SpaceVector.h"

namespace kelvane {

enum class ProjectionKind { EqualArea, EqualAngle };

// A position in the picture plane, in primitive radii.
struct PlotPoint {
  float x = 0, y = 0;
};

using PlotPath = std::vector<PlotPoint>;

// Where a line plots: its downward end (an upward line is turned round),
// so any trend and plunge, however written, lands inside the primitive.
// The zero vector plots at the centre.
PlotPoint ProjectVector(const SpaceVector& direction, ProjectionKind projection);
PlotPoint ProjectLine(double trend, double plunge, ProjectionKind projection);

// The unit direction that plots at `point`: the inverse of ProjectVector
// inside the primitive. Beyond it the projection goes on into the upper
// hemisphere (equal-area up to the radius sqrt 2, equal-angle without end),
// so a grid over the square around the net covers its edge smoothly.
SpaceVector DirectionAt(PlotPoint point, ProjectionKind projection);

// Points along a great circle's lower half, strike end to strike end.
inline constexpr int CurveSegments = 64;

// The great circle of a plane (dip direction, dip; any dip from 0 to 180):
// CurveSegments + 1 points. A horizontal plane is the primitive itself and
// gives no points.
PlotPath GreatCircle(double dipDirection, double dip, ProjectionKind projection);

// The lower half of the cone of lines at `halfAngle` degrees from the
// horizontal line of azimuth `axisTrend`: a small circle of the net.
PlotPath ConeCircle(double axisTrend, double halfAngle, ProjectionKind projection);

}  // namespace kelvane
