/*
 * Turns a line's trend and plunge into a unit vector, projects or rotates vectors, and reads a
 * vector back as angles. The way in goes through spherical angles to x, y, z; the way out retraces
 * those steps, with the matrix functions in between. No state is kept between calls. Sums run in
 * long double but results pass between functions as floats, so regrouping the calls can change the
 * last digits.
 */
#include "conversion/VectorKit.h"

#include "conversion/Numeric.h"
#include "conversion/SineCosine.h"

namespace kelvane {

// Widening the first factor of each product keeps the products and their sum in extended precision
// until the one final rounding.
float Dot(const TVector& a, const TVector& b) {
  return static_cast<float>(static_cast<long double>(a.x) * b.x + static_cast<long double>(a.y) * b.y +
                            static_cast<long double>(a.z) * b.z);
}

float VectorLength(const TVector& v) { return static_cast<float>(std::sqrt(static_cast<long double>(Dot(v, v)))); }

TVector Normalize(const TVector& v) {
  const float length = VectorLength(v);
  if (length < 1e-8L) return {};
  return {static_cast<float>(static_cast<long double>(v.x) / length),
          static_cast<float>(static_cast<long double>(v.y) / length),
          static_cast<float>(static_cast<long double>(v.z) / length)};
}

TVector MatrixTimesVector(const TMatrix& m, const TVector& v) {
  auto row = [&](int r) {
    return static_cast<float>(static_cast<long double>(m.m[3 * r]) * v.x +
                              static_cast<long double>(m.m[3 * r + 1]) * v.y +
                              static_cast<long double>(m.m[3 * r + 2]) * v.z);
  };
  return {row(0), row(1), row(2)};
}

// A zero-length n gives u = (0, 0, 0), so the matrix becomes the identity and v returns unchanged.
// With n = (0, 0, 2), u is (0, 0, 1) and v = (3, 4, 5) becomes (3, 4, 0).
TVector ProjectOntoPlane(const TVector& v, const TVector& n) {
  const TVector u = Normalize(n);
  const float components[3] = {u.x, u.y, u.z};
  TMatrix p;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      p.m[3 * i + j] = static_cast<float>(-(static_cast<long double>(components[i]) * components[j]));
  // Index 4 * i walks the diagonal (0, 4, 8), adding the identity to the entries already rounded
  // above.
  for (int i = 0; i < 3; ++i) p.m[4 * i] = static_cast<float>(1.0L + p.m[4 * i]);
  return MatrixTimesVector(p, v);
}

TMatrix RotationMatrix(float a, float b, float c) {
  auto sine = [](float angle) { return static_cast<long double>(static_cast<float>(SinCos(Rad(angle)).sine)); };
  auto cosine = [](float angle) { return static_cast<long double>(static_cast<float>(SinCos(Rad(angle)).cosine)); };
  const long double sA = sine(a), cA = cosine(a), sB = sine(b), cB = cosine(b), sC = sine(c), cC = cosine(c);
  TMatrix m;
  const long double entries[9] = {
      cC * cB - sC * cA * sB, -sC * cB - cC * cA * sB, sA * sB,  //
      cC * sB + sC * cA * cB, -sC * sB + cC * cA * cB, -sA * cB,  //
      sC * sA,                cC * sA,                 cA};
  for (int i = 0; i < 9; ++i) m.m[i] = static_cast<float>(entries[i]);
  return m;
}

TSpherical ToSphericalAngles(float trend, float plunge) {
  return {static_cast<float>(90.0L + plunge), static_cast<float>(90.0L - trend)};
}

// Trend 90, plunge 30 gives Theta 120 and Phi 0, hence about (0.866, 0, -0.5): east and downward.
TVector TrendPlungeToVector(float trend, float plunge) {
  const TSpherical s = ToSphericalAngles(trend, plunge);
  // The angles in radians rounded to single, then taken in extended precision.
  const long double thetaRadians = static_cast<float>(Rad(s.Theta)), phiRadians = static_cast<float>(Rad(s.Phi));
  const SineCosine<long double> theta = SinCos(thetaRadians), phi = SinCos(phiRadians);
  return {static_cast<float>(theta.sine * phi.cosine), static_cast<float>(theta.sine * phi.sine),
          static_cast<float>(theta.cosine)};
}

TSpherical VectorToSpherical(const TVector& v) {
  const long double x = v.x, y = v.y, z = v.z;
  const float length = static_cast<float>(std::sqrt(x * x + y * y + z * z));
  // An arc cosine is never negative, so Theta = -1 marks the missing direction. Test for it before
  // SphericalToTrendPlunge, which would turn it into trend 91, plunge -91.
  if (length < 1e-10L) return {-1.0f, -1.0f};
  return {static_cast<float>(Deg(ArcCos(z / length))), static_cast<float>(Deg(std::atan2(y, x)))};
}

SingleTrendPlunge SphericalToTrendPlunge(const TSpherical& s) {
  return {static_cast<float>(90.0L - s.Phi), static_cast<float>(static_cast<long double>(s.Theta) - 90.0L)};
}

}  // namespace kelvane
