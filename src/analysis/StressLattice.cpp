/*
 * Builds the trial orientations of a global stress search and scores them against the faults.
 * LatticeOrientations spreads sigma1 over the lower hemisphere and turns sigma2 about it by way of
 * Frame. OrientationCosines then takes one such orientation and fills a row of cosines per fault,
 * one for each phi step.
 */
#include "analysis/StressLattice.h"

#include <Eigen/Geometry>
#include <cmath>
#include <numbers>

namespace kelvane {
namespace {

// An orthonormal frame whose first axis is `sigma1` and whose second lies
// at `angle` around it from a fixed horizontal-most direction.
StressMatrix Frame(const Eigen::Vector3d& sigma1, double angle) {
  // The helper must not be nearly parallel to sigma1, or their cross product would shrink towards
  // zero and lose its direction.
  const Eigen::Vector3d helper = std::fabs(sigma1.z()) < 0.9 ? Eigen::Vector3d::UnitZ() : Eigen::Vector3d::UnitX();
  const Eigen::Vector3d e1 = sigma1.cross(helper).normalized(), e2 = sigma1.cross(e1);
  const Eigen::Vector3d sigma2 = std::cos(angle) * e1 + std::sin(angle) * e2;
  StressMatrix axes;
  axes << sigma1, sigma2, sigma1.cross(sigma2);
  return axes;
}

}  // namespace

std::vector<StressMatrix> LatticeOrientations(const LatticeSize& size) {
  std::vector<StressMatrix> orientations;
  const double golden = std::numbers::pi * (3 - std::sqrt(5.0));
  for (int i = 0; i < size.directions; ++i) {
    // Even steps in z cut the hemisphere into bands of equal area. The half step keeps clear of
    // the horizon and the pole: with 52 directions z runs from about -0.01 to -0.99.
    const double z = -(i + 0.5) / size.directions, r = std::sqrt(1 - z * z);
    const Eigen::Vector3d sigma1(r * std::cos(golden * i), r * std::sin(golden * i), z);
    // Half a turn is enough because sigma2 is a line without sense: 18 steps give 0, 10, ... 170
    // degrees.
    for (int s = 0; s < size.sigma2Steps; ++s)
      orientations.push_back(Frame(sigma1, std::numbers::pi * s / size.sigma2Steps));
  }
  return orientations;
}

// Plain arithmetic: this is the searches' inner loop.
void OrientationCosines(const StressMatrix& axes, std::span<const FaultSlip> faults, int phiSteps, double* cosines) {
  double r[3][3];  // rows: the principal axes
  for (int k = 0; k < 3; ++k)
    for (int c = 0; c < 3; ++c) r[k][c] = axes(c, k);
  double phis[MostPhiSteps];
  // Needs at least 2 steps, or it divides by zero, and at most MostPhiSteps, the size of the
  // array.
  for (int k = 0; k < phiSteps; ++k) phis[k] = k / double(phiSteps - 1);
  for (std::size_t i = 0; i < faults.size(); ++i) {
    const FaultSlip& f = faults[i];
    double n[3], u[3];
    for (int k = 0; k < 3; ++k) {
      n[k] = r[k][0] * f.normal.x + r[k][1] * f.normal.y + r[k][2] * f.normal.z;
      u[k] = r[k][0] * f.slip.x + r[k][1] * f.slip.y + r[k][2] * f.slip.z;
    }
    const double n0 = n[0] * n[0], n1 = n[1] * n[1];
    // In the principal frame the tensor is diag(1, phi, 0). For a unit normal, `a` is the reversed
    // shear traction of diag(1, 0, 0) and `b` that of diag(0, 1, 0). For n = (0.6, 0.8, 0), `a` is
    // (-0.384, 0.288, 0), of length 0.48.
    const double a[3] = {n0 * n[0] - n[0], n0 * n[1], n0 * n[2]};
    const double b[3] = {n1 * n[0], n1 * n[1] - n[1], n1 * n[2]};
    const double ua = u[0] * a[0] + u[1] * a[1] + u[2] * a[2], ub = u[0] * b[0] + u[1] * b[1] + u[2] * b[2];
    const double aa = a[0] * a[0] + a[1] * a[1] + a[2] * a[2], ab = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const double bb = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
    double* out = cosines + i * static_cast<std::size_t>(phiSteps);
    for (int k = 0; k < phiSteps; ++k) {
      const double phi = phis[k];
      // The squared length of a + phi b, expanded so that each phi step needs only the products
      // computed above.
      const double length2 = aa + 2 * phi * ab + phi * phi * bb;
      out[k] = length2 > 1e-24 ? (ua + phi * ub) / std::sqrt(length2) : 0;
    }
  }
}

}  // namespace kelvane
