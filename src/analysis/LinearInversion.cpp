/*
 * Stacks a three-row block per fault into one matrix, solves for five tensor components by least
 * squares and unpacks them into a symmetric trace-free matrix. The order of the basis tensors
 * fixes the order of the unknowns, so BasisTensors and the unpacking must change together.
 */
#include "analysis/LinearInversion.h"

#include <Eigen/QR>

namespace kelvane {
namespace {

std::array<StressMatrix, 5> BasisTensors() {
  std::array<StressMatrix, 5> basis;
  for (StressMatrix& m : basis) m.setZero();
  basis[0](0, 0) = 1, basis[0](2, 2) = -1;
  basis[1](0, 1) = basis[1](1, 0) = 1;
  basis[2](0, 2) = basis[2](2, 0) = 1;
  basis[3](1, 1) = 1, basis[3](2, 2) = -1;
  basis[4](1, 2) = basis[4](2, 1) = 1;
  return basis;
}

}  // namespace

Eigen::Matrix<double, 3, 5> LinearRows(const FaultSlip& fault) {
  static const std::array<StressMatrix, 5> basis = BasisTensors();
  const Eigen::Vector3d n = ToEigen(fault.normal);
  Eigen::Matrix<double, 3, 5> rows;
  for (int k = 0; k < 5; ++k) rows.col(k) = DrivingShear(basis[k], n);
  return rows;
}

std::optional<StressMatrix> LinearStressTensor(std::span<const FaultSlip> faults) {
  if (faults.size() < 3) return std::nullopt;
  const Eigen::Index rows = 3 * static_cast<Eigen::Index>(faults.size());
  Eigen::MatrixXd a(rows, 5);
  Eigen::VectorXd b(rows);
  for (std::size_t i = 0; i < faults.size(); ++i) {
    const auto at = 3 * static_cast<Eigen::Index>(i);
    a.middleRows<3>(at) = LinearRows(faults[i]);
    b.segment<3>(at) = ToEigen(faults[i].slip);
  }
  // Columns are O(1); singular values below 1e-9 of the largest are rounding.
  Eigen::CompleteOrthogonalDecomposition<Eigen::MatrixXd> decomposition;
  // Set before compute, which already uses the rank that this threshold decides.
  decomposition.setThreshold(1e-9);
  decomposition.compute(a);
  const Eigen::Matrix<double, 5, 1> x = decomposition.solve(b);
  // The negated comparison also rejects a NaN norm, which compares false.
  if (!(x.norm() > 1e-9)) return std::nullopt;
  StressMatrix s;
  // The last entry restores the zero trace: x = (1, 0, 0, 0.5, 0) gives diag(1, 0.5, -1.5).
  s << x(0), x(1), x(2), x(1), x(3), x(4), x(2), x(4), -x(0) - x(3);
  return s;
}

}  // namespace kelvane
