#include "analysis/BestFitInversion.h"

#include <Eigen/Cholesky>
#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kelvane {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr int LatticeDirections = 206;
constexpr int Sigma2Steps = 18;  // 10 degrees each over half a turn
constexpr int PhiSteps = 11;     // 0, 0.1, ..., 1
constexpr int RefinedCandidates = 6;
constexpr std::size_t SearchedFaults = 1000;

using Residuals = Eigen::VectorXd;

void FillResiduals(const PrincipalStress& stress, std::span<const FaultSlip> faults, Residuals& r) {
  const StressMatrix tensor = ReducedTensor(stress);
  r.resize(static_cast<Eigen::Index>(faults.size()));
  for (std::size_t i = 0; i < faults.size(); ++i)
    r(static_cast<Eigen::Index>(i)) = SignedMisfit(tensor, ToEigen(faults[i].normal), ToEigen(faults[i].slip));
}

// The stress turned by the small rotation `turn` (radians, about the axes
// of its own principal frame) with phi moved by `dPhi`.
PrincipalStress Moved(const PrincipalStress& stress, const Eigen::Vector3d& turn, double dPhi) {
  PrincipalStress moved = stress;
  const double angle = turn.norm();
  if (angle > 0) moved.axes = stress.axes * Eigen::AngleAxisd(angle, turn / angle).toRotationMatrix();
  moved.phi += dPhi;
  return moved;
}

PrincipalStress Moved(const PrincipalStress& stress, const Eigen::Vector4d& step) {
  return Moved(stress, step.head<3>(), step(3));
}

// Central differences: the residuals are smooth, and 1e-6 leaves an error
// of about 1e-12 in each derivative.
Eigen::MatrixXd Jacobian(const PrincipalStress& stress, std::span<const FaultSlip> faults) {
  constexpr double h = 1e-6;
  Eigen::MatrixXd j(static_cast<Eigen::Index>(faults.size()), 4);
  Residuals plus, minus;
  for (int k = 0; k < 4; ++k) {
    Eigen::Vector4d step = Eigen::Vector4d::Zero();
    step(k) = h;
    FillResiduals(Moved(stress, step), faults, plus);
    FillResiduals(Moved(stress, -step), faults, minus);
    // An angle that passes +-pi between the two sides jumps by 2 pi.
    Residuals d = plus - minus;
    for (Eigen::Index i = 0; i < d.size(); ++i)
      if (std::fabs(d(i)) > Pi) d(i) -= std::copysign(2 * Pi, d(i));
    j.col(k) = d / (2 * h);
  }
  return j;
}

// An orthonormal frame whose first axis is `sigma1` and whose second lies
// at `angle` around it from a fixed horizontal-most direction.
StressMatrix Frame(const Eigen::Vector3d& sigma1, double angle) {
  const Eigen::Vector3d helper = std::fabs(sigma1.z()) < 0.9 ? Eigen::Vector3d::UnitZ() : Eigen::Vector3d::UnitX();
  const Eigen::Vector3d e1 = sigma1.cross(helper).normalized(), e2 = sigma1.cross(e1);
  const Eigen::Vector3d sigma2 = std::cos(angle) * e1 + std::sin(angle) * e2;
  StressMatrix axes;
  axes << sigma1, sigma2, sigma1.cross(sigma2);
  return axes;
}

// Directions about evenly spread over the lower hemisphere (a Fibonacci lattice).
std::vector<Eigen::Vector3d> HemisphereLattice(int count) {
  std::vector<Eigen::Vector3d> directions;
  const double golden = Pi * (3 - std::sqrt(5.0));
  for (int i = 0; i < count; ++i) {
    const double z = -(i + 0.5) / count, r = std::sqrt(1 - z * z);
    directions.emplace_back(r * std::cos(golden * i), r * std::sin(golden * i), z);
  }
  return directions;
}

struct Candidate {
  PrincipalStress stress;
  double score = 0;
};

// Sum of (1 - cos angle) for every phi step at one orientation; the driving
// shear in the principal frame is A + phi B, so the faults' terms for all
// phi steps share one rotation. Plain arithmetic: this is the search's
// inner loop, run 3,708 times over the faults.
void ScoreOrientation(const StressMatrix& axes, std::span<const FaultSlip> faults, double (&scores)[PhiSteps]) {
  std::fill(std::begin(scores), std::end(scores), 0.0);
  double r[3][3];  // rows: the principal axes
  for (int k = 0; k < 3; ++k)
    for (int c = 0; c < 3; ++c) r[k][c] = axes(c, k);
  for (const FaultSlip& f : faults) {
    double n[3], u[3];
    for (int k = 0; k < 3; ++k) {
      n[k] = r[k][0] * f.normal.x + r[k][1] * f.normal.y + r[k][2] * f.normal.z;
      u[k] = r[k][0] * f.slip.x + r[k][1] * f.slip.y + r[k][2] * f.slip.z;
    }
    const double n0 = n[0] * n[0], n1 = n[1] * n[1];
    const double a[3] = {n0 * n[0] - n[0], n0 * n[1], n0 * n[2]};
    const double b[3] = {n1 * n[0], n1 * n[1] - n[1], n1 * n[2]};
    const double ua = u[0] * a[0] + u[1] * a[1] + u[2] * a[2], ub = u[0] * b[0] + u[1] * b[1] + u[2] * b[2];
    const double aa = a[0] * a[0] + a[1] * a[1] + a[2] * a[2], ab = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const double bb = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
    for (int k = 0; k < PhiSteps; ++k) {
      const double phi = k / double(PhiSteps - 1);
      const double length2 = aa + 2 * phi * ab + phi * phi * bb;
      scores[k] += length2 > 1e-24 ? 1 - (ua + phi * ub) / std::sqrt(length2) : 1;
    }
  }
}

bool Differs(const PrincipalStress& a, const PrincipalStress& b) {
  constexpr double axisLimit = 20, phiLimit = 0.3;
  for (int k = 0; k < 3; ++k)
    if (AngleBetweenLines(ToSpace(a.axes.col(k)), ToSpace(b.axes.col(k))) > axisLimit) return true;
  return std::fabs(a.phi - b.phi) > phiLimit;
}

std::vector<PrincipalStress> SearchCandidates(std::span<const FaultSlip> faults) {
  std::vector<Candidate> all;
  all.reserve(LatticeDirections * Sigma2Steps * PhiSteps);
  for (const Eigen::Vector3d& sigma1 : HemisphereLattice(LatticeDirections)) {
    for (int s = 0; s < Sigma2Steps; ++s) {
      const StressMatrix axes = Frame(sigma1, Pi * s / Sigma2Steps);
      double scores[PhiSteps];
      ScoreOrientation(axes, faults, scores);
      for (int k = 0; k < PhiSteps; ++k) all.push_back({{axes, k / double(PhiSteps - 1)}, scores[k]});
    }
  }
  std::sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
  std::vector<PrincipalStress> chosen;
  for (const Candidate& c : all) {
    if (std::all_of(chosen.begin(), chosen.end(), [&](const PrincipalStress& s) { return Differs(s, c.stress); }))
      chosen.push_back(c.stress);
    if (chosen.size() == RefinedCandidates) break;
  }
  return chosen;
}

}  // namespace

double MisfitCost(const PrincipalStress& stress, std::span<const FaultSlip> faults) {
  Residuals r;
  FillResiduals(stress, faults, r);
  return r.squaredNorm();
}

PrincipalStress RefineStress(const PrincipalStress& start, std::span<const FaultSlip> faults) {
  PrincipalStress stress = start;
  Residuals r;
  FillResiduals(stress, faults, r);
  double cost = r.squaredNorm(), damping = 1e-3;
  for (int iteration = 0; iteration < 100 && damping < 1e12; ++iteration) {
    const Eigen::MatrixXd j = Jacobian(stress, faults);
    const Eigen::Matrix4d normal = j.transpose() * j;
    const Eigen::Vector4d gradient = j.transpose() * r;
    bool improved = false;
    while (damping < 1e12) {
      Eigen::Matrix4d damped = normal;
      damped.diagonal() += damping * normal.diagonal() + Eigen::Vector4d::Constant(1e-15);
      const Eigen::Vector4d step = -damped.ldlt().solve(gradient);
      const PrincipalStress trial = Moved(stress, step);
      Residuals trialResiduals;
      FillResiduals(trial, faults, trialResiduals);
      const double trialCost = trialResiduals.squaredNorm();
      if (trialCost < cost) {
        const bool converged = cost - trialCost <= 1e-10 * cost || step.norm() < 1e-8;
        stress = trial, r = trialResiduals, cost = trialCost;
        damping = std::max(damping / 10, 1e-12);
        improved = !converged;
        break;
      }
      damping *= 10;
    }
    if (!improved) break;
  }
  return PrincipalStressOf(ReducedTensor(stress));
}

std::optional<PrincipalStress> BestFitStress(std::span<const FaultSlip> faults) {
  if (faults.size() < 4) return std::nullopt;
  // The search and the choice among its refined candidates use every k-th
  // fault of a large set, which marks the same basins; the winner is then
  // refined on every fault.
  std::vector<FaultSlip> searched;
  const std::size_t stride = (faults.size() + SearchedFaults - 1) / SearchedFaults;
  for (std::size_t i = 0; i < faults.size(); i += stride) searched.push_back(faults[i]);
  std::optional<PrincipalStress> best;
  double bestCost = INFINITY;
  for (const PrincipalStress& start : SearchCandidates(searched)) {
    const PrincipalStress refined = RefineStress(start, searched);
    const double cost = MisfitCost(refined, searched);
    if (cost < bestCost) best = refined, bestCost = cost;
  }
  if (stride > 1) best = RefineStress(*best, faults);
  return best;
}

}  // namespace kelvane
