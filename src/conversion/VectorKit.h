#pragma once
// Single-precision 3-D vectors for turning striae into directions and back.
// Frame: x east, y north, z up; a line plunging downward has z < 0. Every
// function computes in extended precision and rounds each stored or
// returned component to single.

namespace kelvane {

struct TVector {
  float x = 0, y = 0, z = 0;
};

// Row by row: entry (row r, column c) is m[3r + c]; multiplies column vectors.
struct TMatrix {
  float m[9] = {};
};

// Theta: angle from the upward z axis; Phi: angle of the horizontal part
// from +x toward +y. Degrees. A line (trend t, plunge p) has Theta = p + 90
// and Phi = 90 - t.
struct TSpherical {
  float Theta = 0, Phi = 0;
};

// a.x*b.x + a.y*b.y + a.z*b.z, summed in that order, rounded to single.
float Dot(const TVector& a, const TVector& b);

// The unit vector along v, or (0, 0, 0) when v is shorter than 1e-8.
TVector Normalize(const TVector& v);

// The length that Normalize tests: sqrt(Dot(v, v)) rounded to single.
float VectorLength(const TVector& v);

TVector MatrixTimesVector(const TMatrix& m, const TVector& v);

// The part of v in the plane through the origin perpendicular to n, through
// the matrix I - u*u^T with u = Normalize(n) (entries rounded to single).
TVector ProjectOntoPlane(const TVector& v, const TVector& n);

// Rz(B) * Rx(A) * Rz(C): turn by C about z, tilt by A about x, turn by B
// about z. Angles in degrees; sines, cosines and entries rounded to single.
TMatrix RotationMatrix(float a, float b, float c);

TSpherical ToSphericalAngles(float trend, float plunge);

// (cos p sin t, cos p cos t, -sin p); the radian values are rounded to single
// first, so trend 0 plunge 0 gives components of about 4.4e-8 where 0 is exact.
TVector TrendPlungeToVector(float trend, float plunge);

// Theta in [0, 180] and Phi in (-180, 180], or (-1, -1) for a vector shorter than 1e-10.
TSpherical VectorToSpherical(const TVector& v);

// A line's trend and plunge in single precision, as read off its spherical
// angles: the trend is not yet reduced to [0, 360).
struct SingleTrendPlunge {
  float trend = 0, plunge = 0;
};

// trend = 90 - Phi (in [-90, 270]), plunge = Theta - 90; callers reduce the trend.
SingleTrendPlunge SphericalToTrendPlunge(const TSpherical& s);

}  // namespace kelvane
