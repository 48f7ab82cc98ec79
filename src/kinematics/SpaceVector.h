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
inline SpaceVector operator+(const SpaceVector& a, const SpaceVector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline SpaceVector operator-(const SpaceVector& a, const SpaceVector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline SpaceVector operator*(double s, const SpaceVector& v) { return {s * v.x, s * v.y, s * v.z}; }
inline double Dot(const SpaceVector& a, const SpaceVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline SpaceVector Cross(const SpaceVector& a, const SpaceVector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const SpaceVector& v);
// v scaled to length 1; the zero vector stays zero.
SpaceVector Normalized(const SpaceVector& v);

// The unit vector of a line (degrees); a positive plunge points downward.
SpaceVector LineVector(double trend, double plunge);

// A line as geologists write it: trend in [0, 360) and plunge in [0, 90],
// degrees, of its downward end (lower hemisphere).
struct TrendPlunge {
  double trend = 0, plunge = 0;
};

// The line of a non-zero vector. An upward vector is turned round; a
// horizontal one (|z| below 1e-12 of its length) keeps the end it points to,
// so a formula that names an end of a horizontal axis is obeyed.
TrendPlunge LineOf(const SpaceVector& v);

// The angle in degrees, 0 to 90, between two lines (their ends do not count).
double AngleBetweenLines(const SpaceVector& a, const SpaceVector& b);

}  // namespace kelvane
