#pragma once
// Angle reduction, display rounding and the one text form of an angle.
// Angles are degrees in single precision.

#include <string>

namespace kelvane {

// Reduces `value` by `modulus`: s = value + 2*modulus rounded to single, then
// the exact remainder of s by the modulus (fmodl), rounded to single. The
// result lies in [0, modulus) for value >= -2*modulus, in (-modulus, 0]
// below. Callers usually pass x + 720 (rounded to single) with modulus 360.
float WrapAngle(float value, float modulus);

// Rounds X to `digits` decimals (0 or 1), exact halves to even; a zero
// result is +0. Returns X unchanged when |X * 10^digits| >= 2^63, where no
// 64-bit integer exists.
float RoundToDigits(float x, int digits);

// The text of an angle or misfit: RoundToDigits, then fixed point with
// exactly `digits` decimals and at most six significant digits (the seventh
// rounds half up); seven or more integer digits give the exponent form
// "1.23457E6". `decimalSeparator` is the user's regional one.
std::string AngleText(float x, int digits, char decimalSeparator);

// The unsigned angle (0 to 180) between two horizontal azimuths.
float AngleBetweenAzimuths(float a, float b);

}  // namespace kelvane
