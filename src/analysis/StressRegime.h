#pragma once
// What a paper reports of a stress: the tectonic regime, the regime index
// R', and the azimuth of the largest horizontal stress with its quality.
//
// - Regime by the plunges of the axes, as the World Stress Map assigns it
//   (Zoback 1992, J. Geophys. Res. 97, 11703-11728): NF sigma1 >= 52 and
//   sigma3 <= 35; NS 40 <= sigma1 < 52 and sigma3 <= 20; SS sigma1 < 40,
//   sigma2 >= 45, sigma3 <= 20, or sigma1 <= 20, sigma2 >= 45, sigma3 < 40;
//   TS sigma1 <= 20 and 40 <= sigma3 < 52; TF sigma1 <= 35 and
//   sigma3 >= 52; otherwise U (unknown). Tried in that order, on plunges
//   rounded to hundredths of a degree as the reports give them.
// - R' (Delvaux et al. 1997, Tectonophysics 282, 1-38): phi when sigma1 is
//   the most vertical axis, 2 - phi when sigma2 is, 2 + phi when sigma3 is:
//   0 radial extension, 1 pure extension, 2 pure strike-slip, 3 radial
//   compression.
// - SHmax (Lund and Townend 2007, Geophys. J. Int. 170, 1328-1335): the
//   direction of the larger principal value of the horizontal part of the
//   reduced tensor sigma = a1 a1^T + phi a2 a2^T (its north and east
//   components), alpha = 1/2 atan2(2 sigma_NE, sigma_NN - sigma_EE), from
//   0 to 180 degrees east of north: sigma2's trend when sigma1 is vertical,
//   sigma1's when sigma3 is. Its 95 % interval comes from the bootstrap's
//   resampled stresses (the 2.5 % and 97.5 % points of their azimuths'
//   differences from it, nearest rank), its quality from the interval's
//   half-width by the World Stress Map's classes: A up to 15 degrees, B up
//   to 20, C up to 25, D up to 40, E beyond.

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "kinematics/SpaceVector.h"

namespace kelvane {

enum class Regime { NormalFaulting, NormalStrikeSlip, StrikeSlip, ThrustStrikeSlip, ThrustFaulting, Unknown };

// "NF", "NS", "SS", "TS", "TF", "U".
std::string_view RegimeName(Regime regime);

// From the axes sigma1, sigma2, sigma3 (any ends).
Regime RegimeOf(const std::array<SpaceVector, 3>& axes);
double RPrimeOf(const std::array<SpaceVector, 3>& axes, double phi);
double ShmaxAzimuth(const std::array<SpaceVector, 3>& axes, double phi);

struct ShmaxInterval {
  double azimuth = 0;          // degrees, 0 to 180
  double low = 0, high = 0;    // degrees, low <= azimuth <= high, possibly beyond 0 or 180
  char quality = 'E';          // of the half-width (high - low) / 2
};

// The interval of the azimuths of resampled stresses around `azimuth`;
// nothing without resamples.
std::optional<ShmaxInterval> ShmaxIntervalOf(double azimuth, std::span<const double> resampledAzimuths);

// 'A' to 'E' for a half-width in degrees.
char ShmaxQuality(double halfWidth);

// All of them for one stress; the interval only with resampled stresses.
struct StressMeasures {
  Regime regime = Regime::Unknown;
  double rPrime = 0;
  double shmax = 0;
  std::optional<ShmaxInterval> interval;
};
StressMeasures MeasuresOf(const std::array<SpaceVector, 3>& axes, double phi,
                          std::span<const std::array<SpaceVector, 3>> resampledAxes,
                          std::span<const double> resampledPhis);

}  // namespace kelvane
