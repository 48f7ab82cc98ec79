#pragma once
// Directions in space for the geometry of faults and their plots, in double
// precision: x east, y north, z up. The conversion's single-precision vector
// kit keeps its own rounding points; this one serves what is computed from
// its results (slip vectors, projections, axes).

namespace kelvane {

struct SpaceVector {
  double x = 0, y = 0, z = 0;
};

inline SpaceVector operator-(const SpaceVector& v) { return {-v.x, -v.y, -v.z}; }
inline double Dot(const SpaceVector& a, const SpaceVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The unit vector of a line (degrees); a positive plunge points downward.
SpaceVector LineVector(double trend, double plunge);

}  // namespace kelvane
