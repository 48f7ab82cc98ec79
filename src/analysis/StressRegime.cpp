/*
 * Derives the regime, R' and the SHmax azimuth from the axes and phi of a stress. MeasuresOf is
 * the entry that combines them: it computes the three for the stress itself, then the azimuth of
 * each resampled stress, and passes those to ShmaxIntervalOf for the interval and its quality.
 * Axes may be given by either end, since plunges use the absolute z and the azimuth uses only
 * products of components.
 */
#include "analysis/StressRegime.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kelvane {
namespace {

constexpr double Degree = std::numbers::pi / 180;

// Rounded to hundredths of a degree, as the reports write them, so that an
// axis written as 52.00 counts as 52 degrees.
double PlungeOf(const SpaceVector& v) {
  // The cap at 1 stops a ratio rounded slightly above it from making asin return NaN. The vector
  // must not have zero length.
  return std::round(std::asin(std::min(1.0, std::fabs(v.z) / Length(v))) / Degree * 100) / 100;
}

// The k-th smallest (from 1) of the values, k clamped to their count.
double Ranked(std::vector<double> values, std::size_t k) {
  // The values must not be empty, as the clamp's upper bound would then lie below its lower one.
  // The vector is taken by value because nth_element reorders it.
  k = std::clamp<std::size_t>(k, 1, values.size());
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k - 1), values.end());
  return values[k - 1];
}

}  // namespace

std::string_view RegimeName(Regime regime) {
  switch (regime) {
    case Regime::NormalFaulting: return "NF";
    case Regime::NormalStrikeSlip: return "NS";
    case Regime::StrikeSlip: return "SS";
    case Regime::ThrustStrikeSlip: return "TS";
    case Regime::ThrustFaulting: return "TF";
    default: return "U";
  }
}

Regime RegimeOf(const std::array<SpaceVector, 3>& axes) {
  const double s1 = PlungeOf(axes[0]), s2 = PlungeOf(axes[1]), s3 = PlungeOf(axes[2]);
  if (s1 >= 52 && s3 <= 35) return Regime::NormalFaulting;
  if (s1 >= 40 && s1 < 52 && s3 <= 20) return Regime::NormalStrikeSlip;
  if ((s1 < 40 && s2 >= 45 && s3 <= 20) || (s1 <= 20 && s2 >= 45 && s3 < 40)) return Regime::StrikeSlip;
  if (s1 <= 20 && s3 >= 40 && s3 < 52) return Regime::ThrustStrikeSlip;
  if (s1 <= 35 && s3 >= 52) return Regime::ThrustFaulting;
  // The classes leave gaps: plunges of 45 for sigma1 and 30 for sigma3 fit none of them, whatever
  // sigma2 does.
  return Regime::Unknown;
}

double RPrimeOf(const std::array<SpaceVector, 3>& axes, double phi) {
  // The strict comparison below lets the earlier axis win a tie of the rounded plunges. With phi
  // 0.3 and sigma2 steepest, R' is 1.7.
  std::size_t vertical = 0;
  for (std::size_t k = 1; k < 3; ++k)
    if (PlungeOf(axes[k]) > PlungeOf(axes[vertical])) vertical = k;
  return vertical == 0 ? phi : vertical == 1 ? 2 - phi : 2 + phi;
}

double ShmaxAzimuth(const std::array<SpaceVector, 3>& axes, double phi) {
  const SpaceVector a1 = Normalized(axes[0]), a2 = Normalized(axes[1]);
  // x east, y north.
  const double nn = a1.y * a1.y + phi * a2.y * a2.y, ee = a1.x * a1.x + phi * a2.x * a2.x;
  const double ne = a1.x * a1.y + phi * a2.x * a2.y;
  // Half of atan2 lies between -90 and 90 degrees. With sigma1 vertical, phi 0.5 and sigma2
  // horizontal towards 120, nn is 0.125, ee 0.375 and ne -0.217; this gives -60, and adding 180
  // gives 120.
  double azimuth = 0.5 * std::atan2(2 * ne, nn - ee) / Degree;
  if (azimuth < 0) azimuth += 180;
  // Adding 180 to a tiny negative azimuth can round to exactly 180, which is the same line as 0.
  return azimuth >= 180 ? azimuth - 180 : azimuth;
}

char ShmaxQuality(double halfWidth) {
  if (halfWidth <= 15) return 'A';
  if (halfWidth <= 20) return 'B';
  if (halfWidth <= 25) return 'C';
  if (halfWidth <= 40) return 'D';
  return 'E';
}

std::optional<ShmaxInterval> ShmaxIntervalOf(double azimuth, std::span<const double> resampledAzimuths) {
  if (resampledAzimuths.empty()) return std::nullopt;
  std::vector<double> differences;
  for (const double a : resampledAzimuths) {
    // fmod keeps the sign, so the two steps below fold the result into the range above -90 up to
    // 90. An azimuth of 178 and a resample at 3 give -175, which becomes 5.
    double d = std::fmod(a - azimuth, 180.0);  // an axis: 180 degrees is no difference
    if (d <= -90) d += 180;
    if (d > 90) d -= 180;
    differences.push_back(d);
  }
  const std::size_t m = differences.size();
  // Nearest rank: 200 resamples give ranks 5 and 195. The small subtraction keeps a product that
  // rounding left just above a whole number from moving up a rank.
  auto rank = [&](double fraction) { return static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(m) - 1e-9)); };
  ShmaxInterval interval;
  interval.azimuth = azimuth;
  // Capping the differences at 0 on either side keeps the azimuth inside its interval even if
  // nearly all resamples fall to one side.
  interval.low = azimuth + std::min(0.0, Ranked(differences, rank(0.025)));
  interval.high = azimuth + std::max(0.0, Ranked(differences, rank(0.975)));
  interval.quality = ShmaxQuality((interval.high - interval.low) / 2);
  return interval;
}

StressMeasures MeasuresOf(const std::array<SpaceVector, 3>& axes, double phi,
                          std::span<const std::array<SpaceVector, 3>> resampledAxes,
                          std::span<const double> resampledPhis) {
  StressMeasures measures;
  measures.regime = RegimeOf(axes);
  measures.rPrime = RPrimeOf(axes, phi);
  measures.shmax = ShmaxAzimuth(axes, phi);
  std::vector<double> azimuths;
  // Axes and phis belong together by index, and the loop ends with the shorter list. Without
  // resamples `azimuths` stays empty and the interval is absent.
  for (std::size_t j = 0; j < resampledAxes.size() && j < resampledPhis.size(); ++j)
    azimuths.push_back(ShmaxAzimuth(resampledAxes[j], resampledPhis[j]));
  measures.interval = ShmaxIntervalOf(measures.shmax, azimuths);
  return measures;
}

}  // namespace kelvane
