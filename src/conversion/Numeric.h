#pragma once
// Precision model of the conversion code: angles are stored as `float`
// (IEEE binary32) and computed in `long double` (x87 extended, 64-bit
// significand) between stores. Every rounding to single is an explicit cast.

#include <cfloat>
#include <cmath>

static_assert(LDBL_MANT_DIG == 64, "the conversion needs x87 extended precision for long double");
static_assert(FLT_MANT_DIG == 24, "float must be IEEE binary32");

namespace kelvane {

inline constexpr long double DegreesToRadians = 0.017453292519943295769236907684886127L;
inline constexpr long double RadiansToDegrees = 57.295779513082320876798154814105170L;

// Radians of x degrees, in extended precision.
inline long double Rad(long double degrees) { return degrees * DegreesToRadians; }
// Degrees of x radians, in extended precision.
inline long double Deg(long double radians) { return radians * RadiansToDegrees; }

// Arc cosine in radians. The cosine is first limited to [-1, 1]: the dot
// product of two rounded unit vectors can come out one step above 1.
inline long double ArcCos(long double cosine) {
  const long double c = cosine > 1.0L ? 1.0L : (cosine < -1.0L ? -1.0L : cosine);
  return std::atan2(std::sqrt(1.0L - c * c), c);
}

// Arc sine in radians of a value that the caller has checked lies in [-1, 1].
inline long double ArcSin(long double sine) { return std::atan2(sine, std::sqrt(1.0L - sine * sine)); }

// True when the value has a finite single-precision rounding (a value whose
// rounding to float would overflow, or a NaN, has none).
inline bool FitsSingle(long double value) { return std::isfinite(static_cast<float>(value)); }

}  // namespace kelvane
