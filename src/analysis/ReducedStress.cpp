/*
 * Converts between principal axes with a shape ratio and a full tensor, and measures how far the
 * shear a tensor puts on a fault departs from the observed slip. DrivingShear and SignedMisfit
 * compute the same shear and must keep the same sign convention.
 */
#include "analysis/ReducedStress.h"

#include <Eigen/Eigenvalues>
#include <cmath>
#include <numbers>

namespace kelvane {

StressMatrix ReducedTensor(const PrincipalStress& stress) {
  // With phi = 1.5 the eigenvalues are 0, 1 and 1.5; PrincipalStressOf then returns the second
  // axis as sigma1 and phi = 1 / 1.5 = 0.667.
  return stress.axes * Eigen::Vector3d(1.0, stress.phi, 0.0).asDiagonal() * stress.axes.transpose();
}

PrincipalStress PrincipalStressOf(const StressMatrix& tensor) {
  // Averaging with the transpose removes any asymmetry left by rounding, as the solver reads one
  // triangle of the matrix.
  const Eigen::SelfAdjointEigenSolver<StressMatrix> solver(0.5 * (tensor + tensor.transpose()));
  const Eigen::Vector3d values = solver.eigenvalues();  // ascending: sigma3, sigma2, sigma1
  PrincipalStress stress;
  for (int k = 0; k < 3; ++k) stress.axes.col(k) = solver.eigenvectors().col(2 - k);
  const double range = values(2) - values(0);
  // Values 2, 3 and 6 give (3 - 2) / (6 - 2) = 0.25.
  stress.phi = range > 0 ? (values(1) - values(0)) / range : 0.5;
  return stress;
}

Eigen::Vector3d ToEigen(const SpaceVector& v) { return {v.x, v.y, v.z}; }
SpaceVector ToSpace(const Eigen::Vector3d& v) { return {v(0), v(1), v(2)}; }

Eigen::Vector3d DrivingShear(const StressMatrix& tensor, const Eigen::Vector3d& n) {
  const Eigen::Vector3d traction = tensor * n;
  return n.dot(traction) * n - traction;
}

// Written out in plain arithmetic: the refinements call it for every fault
// at every step.
double SignedMisfit(const StressMatrix& tensor, const Eigen::Vector3d& n, const Eigen::Vector3d& u) {
  double traction[3];
  for (int i = 0; i < 3; ++i) traction[i] = tensor(i, 0) * n(0) + tensor(i, 1) * n(1) + tensor(i, 2) * n(2);
  const double normal = n(0) * traction[0] + n(1) * traction[1] + n(2) * traction[2];
  double shear[3];
  for (int i = 0; i < 3; ++i) shear[i] = normal * n(i) - traction[i];
  const double cross[3] = {u(1) * shear[2] - u(2) * shear[1], u(2) * shear[0] - u(0) * shear[2],
                           u(0) * shear[1] - u(1) * shear[0]};
  // Both terms scale with the shear's length, so atan2 needs no normalising. With n = (0, 0, 1), u
  // = (1, 0, 0) and shear (0, 2, 0), across is 2 and along 0: +90 degrees.
  const double across = n(0) * cross[0] + n(1) * cross[1] + n(2) * cross[2];
  const double along = u(0) * shear[0] + u(1) * shear[1] + u(2) * shear[2];
  // atan2(0, 0) would give 0, a perfect fit.
  if (across == 0 && along == 0) return std::numbers::pi / 2;
  return std::atan2(across, along);
}

std::vector<double> MisfitAngles(const StressMatrix& tensor, std::span<const FaultSlip> faults) {
  std::vector<double> angles;
  angles.reserve(faults.size());
  for (const FaultSlip& f : faults)
    angles.push_back(std::fabs(SignedMisfit(tensor, ToEigen(f.normal), ToEigen(f.slip))) * 180 / std::numbers::pi);
  return angles;
}

}  // namespace kelvane
