#pragma once
// Fault-slip data that a known stress produced: random planes, each slip
// along the shear that the stress drives on its plane (Wallace–Bott), the
// sense letter read from the slip, angles stored in single precision as the
// conversion stores them. Optional noise turns each slip within its plane
// by an angle drawn from a normal distribution (an error of the measured
// rake; the plane stays as the stress saw it). Random numbers from SplitMix64 with our own mapping to
// uniform and normal numbers, so a seed gives the same data everywhere.

#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/ReducedStress.h"
#include "kinematics/SpaceVector.h"
#include "records/Tdata.h"

namespace kelvane::synthetic {

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
  double Normal() {  // Box–Muller
    const double u = 1 - Uniform(), v = Uniform();
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
  }
  Eigen::Vector3d Direction() {  // uniform on the sphere
    const double z = 2 * Uniform() - 1, a = 2 * std::numbers::pi * Uniform(), r = std::sqrt(1 - z * z);
    return {r * std::cos(a), r * std::sin(a), z};
  }

 private:
  std::uint64_t state_;
};

// A random orientation of the principal axes and phi uniform on [phiLow, phiHigh].
inline PrincipalStress RandomStress(Random& random, double phiLow = 0.1, double phiHigh = 0.9) {
  const Eigen::Vector3d a = random.Direction();
  Eigen::Vector3d b = random.Direction();
  b = (b - b.dot(a) * a).normalized();
  PrincipalStress stress;
  stress.axes << a, b, a.cross(b);
  stress.phi = phiLow + (phiHigh - phiLow) * random.Uniform();
  return stress;
}

// The record of a fault with normal n (into the hanging wall, z >= 0) and slip u.
inline Tdata RecordOf(const Eigen::Vector3d& n, const Eigen::Vector3d& u, int lineIndex) {
  constexpr double degrees = 180 / std::numbers::pi;
  Tdata record;
  const double dip = std::acos(std::clamp(n.z(), -1.0, 1.0)) * degrees;
  double dipDirection = std::atan2(n.x(), n.y()) * degrees;
  if (dipDirection < 0) dipDirection += 360;
  record.DipDirection = static_cast<float>(dipDirection);
  record.Dip = static_cast<float>(dip);
  const TrendPlunge line = LineOf(ToSpace(u));
  record.StriaeTrend = static_cast<float>(line.trend);
  record.StriaePlunge = static_cast<float>(line.plunge);
  const double down = u.dot(ToEigen(LineVector(dipDirection, dip)));
  const double dextral = u.dot(ToEigen(LineVector(dipDirection + 90, 0)));
  const char sense = std::fabs(down) >= std::fabs(dextral) ? (down > 0 ? 'N' : 'R') : (dextral > 0 ? 'D' : 'S');
  record.Sense.assign(1, sense);
  record.PlaneValid = record.StriaeValid = true;
  record.LineIndex = lineIndex;
  return record;
}

// `count` faults (records 1..count; element 0 empty) with noise of standard
// deviation `noiseDegrees`.
inline RecordTable FaultsOf(const PrincipalStress& stress, int count, Random& random, double noiseDegrees = 0) {
  const StressMatrix tensor = ReducedTensor(stress);
  RecordTable records(1);
  while (static_cast<int>(records.size()) <= count) {
    Eigen::Vector3d n = random.Direction();  // planes uniform over all orientations
    if (n.z() < 0) n = -n;
    const Eigen::Vector3d shear = DrivingShear(tensor, n);
    if (shear.norm() < 1e-3 || n.z() > 0.999) continue;  // a plane with no shear, or too flat to name a dip direction
    Eigen::Vector3d u = shear.normalized();
    if (noiseDegrees > 0) u = Eigen::AngleAxisd(random.Normal() * noiseDegrees * std::numbers::pi / 180, n) * u;
    records.push_back(RecordOf(n, u, static_cast<int>(records.size())));
  }
  return records;
}

// `count` stresses with phi uniform on [0.1, 0.9] whose sigma1 axes lie at
// least `apart` degrees from each other's (drawn again until they do).
inline std::vector<PrincipalStress> DistinctStresses(Random& random, int count, double apart) {
  std::vector<PrincipalStress> stresses;
  while (static_cast<int>(stresses.size()) < count) {
    const PrincipalStress candidate = RandomStress(random);
    const bool farEnough = std::all_of(stresses.begin(), stresses.end(), [&](const PrincipalStress& s) {
      return AngleBetweenLines(ToSpace(s.axes.col(0)), ToSpace(candidate.axes.col(0))) >= apart;
    });
    if (farEnough) stresses.push_back(candidate);
  }
  return stresses;
}

// Faults of several tectonic phases: `countEach` from each stress with
// noise as FaultsOf, in turn, then a share `randomShare` of their total
// more with random planes and random slips within them. `phases` gets each
// record's stress (element 0 unused), -1 for the random ones.
inline RecordTable PhasesOf(const std::vector<PrincipalStress>& stresses, int countEach, Random& random,
                            double noiseDegrees, double randomShare, std::vector<int>& phases) {
  RecordTable records(1);
  phases.assign(1, -1);
  for (std::size_t s = 0; s < stresses.size(); ++s) {
    const RecordTable one = FaultsOf(stresses[s], countEach, random, noiseDegrees);
    for (int i = 1; i <= countEach; ++i) {
      Tdata record = one[static_cast<std::size_t>(i)];
      record.LineIndex = static_cast<int>(records.size());
      records.push_back(record);
      phases.push_back(static_cast<int>(s));
    }
  }
  const auto extra = static_cast<int>(std::lround(randomShare * countEach * static_cast<double>(stresses.size())));
  for (int i = 0; i < extra; ++i) {
    Eigen::Vector3d n = random.Direction();
    if (n.z() < 0) n = -n;
    if (n.z() > 0.999) continue;
    const Eigen::Vector3d u = n.cross(random.Direction()).normalized();
    records.push_back(RecordOf(n, u, static_cast<int>(records.size())));
    phases.push_back(-1);
  }
  return records;
}

// A record as a field book line: the plane as a quadrant strike and dip in
// whole degrees (the conversion projects the striae onto it), the striae as
// trend/plunge with two decimals, the sense, and `remark` after '#'.
inline std::string FieldBookLine(const Tdata& record, const std::string& remark) {
  auto whole = [](double degrees) { return std::to_string(static_cast<int>(std::lround(degrees))); };
  const double dipDirection = record.DipDirection;
  double strike = std::fmod(dipDirection + 270, 180.0);  // from north, east or west
  std::string plane = strike <= 90 ? "N" + whole(strike) + "E" : "N" + whole(180 - strike) + "W";
  const double radians = dipDirection * std::numbers::pi / 180;
  plane += whole(record.Dip) + (std::cos(radians) >= 0 ? "N" : "S") + (std::sin(radians) >= 0 ? "E" : "W");
  char striae[32];
  std::snprintf(striae, sizeof striae, "%.2f/%.2f", record.StriaeTrend, record.StriaePlunge);
  return plane + " " + striae + " " + record.Sense + "  # " + remark + "\n";
}

// The README's worked example: two tectonic phases in one outcrop, 40
// faults of each and a tenth as many random ones (a draw too flat to name a
// dip direction is skipped), slips turned by 5 degrees of noise. Phase 1 extension, sigma1 vertical and sigma3 090/00, phi 0.3;
// phase 2 strike-slip, sigma1 020/00 and sigma2 vertical, phi 0.5.
inline std::string TwoPhaseExample() {
  Random random(19);
  auto stress = [](TrendPlunge s1, TrendPlunge s3, double phi) {
    const Eigen::Vector3d a1 = ToEigen(LineVector(s1.trend, s1.plunge)), a3 = ToEigen(LineVector(s3.trend, s3.plunge));
    PrincipalStress p;
    p.axes << a1, a3.cross(a1), a3;
    p.phi = phi;
    return p;
  };
  const std::vector<PrincipalStress> phases{stress({0, 90}, {90, 0}, 0.3), stress({20, 0}, {110, 0}, 0.5)};
  std::vector<int> labels;
  const RecordTable records = PhasesOf(phases, 40, random, 5, 0.1, labels);
  std::string text = "# Two phases in one outcrop, made by tests/support/SyntheticFaults.h (TwoPhaseExample)\n";
  for (std::size_t i = 1; i < records.size(); ++i)
    text += FieldBookLine(records[i], labels[i] < 0 ? std::string("random") : "phase " + std::to_string(labels[i] + 1));
  return text;
}

}  // namespace kelvane::synthetic
