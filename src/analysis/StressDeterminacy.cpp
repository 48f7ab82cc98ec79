/*
 * Decides which parts of a stress the faults fix, from the eigenvalues of the misfit Jacobian's
 * scaled normal matrix. DeterminacyOf gathers the eigenvectors along which the misfits hardly
 * change, and Reach measures how far a unit combination of them gets into a chosen set of
 * parameters. The flags set from those reaches are put into words by Undetermined.
 */
#include "analysis/StressDeterminacy.h"

#include <Eigen/Eigenvalues>
#include <numbers>

namespace kelvane {
namespace {

constexpr double Degree = std::numbers::pi / 180;
constexpr double TurnStep = 30 * Degree, PhiStep = 0.5;
constexpr double FlatChange = 1 * Degree;  // root-mean-square change of the misfits
constexpr double Share = 0.5;

// The largest length of the rows `rows` of an orthonormal basis of the flat
// directions: how far a unit flat direction can reach into those parameters.
double Reach(const Eigen::MatrixXd& flat, std::initializer_list<int> rows) {
  if (flat.cols() == 0) return 0;
  Eigen::MatrixXd part(static_cast<Eigen::Index>(rows.size()), flat.cols());
  Eigen::Index i = 0;
  for (const int row : rows) part.row(i++) = flat.row(row);
  // The columns of `flat` are orthonormal, so the largest singular value of the chosen rows is the
  // greatest length that a unit flat direction can have in them.
  return Eigen::JacobiSVD<Eigen::MatrixXd>(part).singularValues()(0);
}

}  // namespace

std::string StressDeterminacy::Undetermined(const std::array<std::string, 4>& names) const {
  std::vector<std::string> missing;
  for (int k = 0; k < 3; ++k)
    if (!axes[static_cast<std::size_t>(k)]) missing.push_back(names[static_cast<std::size_t>(k)]);
  if (!phi) missing.push_back(names[3]);
  std::string text;
  for (std::size_t i = 0; i < missing.size(); ++i)
    text += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
  if (missing.empty()) return text;
  return text + (missing.size() == 1 ? " is" : " are") + " not determined";
}

StressDeterminacy DeterminacyOf(const PrincipalStress& stress, const WeightedFaults& faults) {
  StressDeterminacy determined;
  Eigen::MatrixX4d j = MisfitJacobian(stress, faults);
  double total = 0;
  for (std::size_t i = 0; i < faults.faults.size(); ++i) total += faults.WeightOf(i);
  // Without any weight the normal matrix below would be divided by zero, so nothing counts as
  // determined.
  if (total <= 0) return {{false, false, false}, false, false};
  j.leftCols<3>() *= TurnStep;
  j.col(3) *= PhiStep;
  const Eigen::SelfAdjointEigenSolver<Eigen::Matrix4d> solver(j.transpose() * j / total);
  Eigen::MatrixXd flat(4, 0);
  for (int k = 0; k < 4; ++k) {
    // The eigenvalues are mean squares in radians, hence the squared threshold. A tiny negative
    // eigenvalue from rounding counts as flat too.
    if (solver.eigenvalues()(k) >= FlatChange * FlatChange) continue;
    flat.conservativeResize(4, flat.cols() + 1);
    flat.col(flat.cols() - 1) = solver.eigenvectors().col(k);
  }
  determined.axes = {Reach(flat, {1, 2}) < Share, Reach(flat, {0, 2}) < Share, Reach(flat, {0, 1}) < Share};
  determined.phi = Reach(flat, {3}) < Share;
  determined.directions = Reach(flat, {0, 1, 2}) < Share;
  if (!determined.phi) determined.axes = {false, false, false};
  return determined;
}

}  // namespace kelvane
