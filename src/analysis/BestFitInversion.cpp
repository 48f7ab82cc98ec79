#include "analysis/BestFitInversion.h"

#include "analysis/StressLattice.h"

#include <Eigen/Cholesky>
#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kelvane {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Degree = Pi / 180;
constexpr std::size_t SearchedFaults = 1000;

// How many distinct lattice tensors go on, and how far apart they are.
struct Choice {
  int count;
  double axisLimit;  // degrees
  double phiLimit;
};
constexpr Choice FullChoice{24, 10, 0.15};
constexpr Choice ResampleChoice{4, 20, 0.3};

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

// The weighted signed misfits and, when `jacobian` is given, their
// derivatives. Worked in the principal frame, where the reduced tensor is
// D = diag(1, phi, 0): the driving shear is t = (n.Dn) n - Dn; turning the
// axes by a small angle about axis k changes D by G_k D - D G_k (G_k the
// cross-product matrix of e_k), and phi changes D by e2 e2^T. With
// w = n x u, the misfit is atan2(t.w, t.u), and its change for a change dt
// of the shear is q.dt with q = ((t.u) w - (t.w) u) / |t|^2 (the shear's
// in-plane part; where the plane bears no shear the row is zero).
void Misfits(const PrincipalStress& stress, const WeightedFaults& faults, Eigen::VectorXd& r,
             Eigen::MatrixX4d* jacobian) {
  const double phi = stress.phi;
  double rows[3][3];  // rows: the principal axes
  for (int k = 0; k < 3; ++k)
    for (int c = 0; c < 3; ++c) rows[k][c] = stress.axes(c, k);
  const auto count = static_cast<Eigen::Index>(faults.faults.size());
  r.resize(count);
  if (jacobian) jacobian->resize(count, 4);
  for (Eigen::Index i = 0; i < count; ++i) {
    const FaultSlip& f = faults.faults[static_cast<std::size_t>(i)];
    const double weight = std::sqrt(faults.WeightOf(static_cast<std::size_t>(i)));
    double n[3], u[3];
    for (int k = 0; k < 3; ++k) {
      n[k] = rows[k][0] * f.normal.x + rows[k][1] * f.normal.y + rows[k][2] * f.normal.z;
      u[k] = rows[k][0] * f.slip.x + rows[k][1] * f.slip.y + rows[k][2] * f.slip.z;
    }
    const double dn[3] = {n[0], phi * n[1], 0};
    const double normal = n[0] * dn[0] + n[1] * dn[1];
    const double t[3] = {normal * n[0] - dn[0], normal * n[1] - dn[1], normal * n[2]};
    const double w[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    const double across = t[0] * w[0] + t[1] * w[1] + t[2] * w[2];
    const double along = t[0] * u[0] + t[1] * u[1] + t[2] * u[2];
    const double shear2 = across * across + along * along;
    r(i) = weight * (shear2 > 0 ? std::atan2(across, along) : Pi / 2);
    if (!jacobian) continue;
    if (shear2 < 1e-300) {
      jacobian->row(i).setZero();
      continue;
    }
    double q[3];
    for (int k = 0; k < 3; ++k) q[k] = weight * (along * w[k] - across * u[k]) / shear2;
    const double qn = q[0] * n[0] + q[1] * n[1] + q[2] * n[2];
    // dr = (n.Mn)(q.n) - q.(Mn) for each change M of D.
    (*jacobian)(i, 0) = phi * (2 * n[1] * n[2] * qn - (q[1] * n[2] + q[2] * n[1]));
    (*jacobian)(i, 1) = -2 * n[0] * n[2] * qn + (q[0] * n[2] + q[2] * n[0]);
    (*jacobian)(i, 2) = (1 - phi) * (2 * n[0] * n[1] * qn - (q[0] * n[1] + q[1] * n[0]));
    (*jacobian)(i, 3) = n[1] * n[1] * qn - q[1] * n[1];
  }
}

struct Candidate {
  PrincipalStress stress;
  double score = 0;
};

bool Differs(const PrincipalStress& a, const PrincipalStress& b, const Choice& choice) {
  for (int k = 0; k < 3; ++k)
    if (AngleBetweenLines(ToSpace(a.axes.col(k)), ToSpace(b.axes.col(k))) > choice.axisLimit) return true;
  return std::fabs(a.phi - b.phi) > choice.phiLimit;
}

// The best lattice tensors that differ from each other as `choice` asks.
std::vector<PrincipalStress> SearchCandidates(const WeightedFaults& faults, const LatticeSize& lattice,
                                              const Choice& choice) {
  std::vector<Candidate> all;
  all.reserve(static_cast<std::size_t>(lattice.directions * lattice.sigma2Steps * lattice.phiSteps));
  std::vector<double> cosines(faults.faults.size() * static_cast<std::size_t>(lattice.phiSteps));
  for (const StressMatrix& axes : LatticeOrientations(lattice)) {
    OrientationCosines(axes, faults.faults, lattice.phiSteps, cosines.data());
    for (int k = 0; k < lattice.phiSteps; ++k) {
      // Sum of weight (1 - cos angle): quick, and orders tensors nearly as the criterion does.
      double score = 0;
      for (std::size_t i = 0; i < faults.faults.size(); ++i)
        score += faults.WeightOf(i) * (1 - cosines[i * static_cast<std::size_t>(lattice.phiSteps) + static_cast<std::size_t>(k)]);
      all.push_back({{axes, LatticePhi(lattice, k)}, score});
    }
  }
  std::sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
  std::vector<PrincipalStress> chosen;
  for (const Candidate& c : all) {
    if (std::all_of(chosen.begin(), chosen.end(), [&](const PrincipalStress& s) { return Differs(s, c.stress, choice); }))
      chosen.push_back(c.stress);
    if (static_cast<int>(chosen.size()) == choice.count) break;
  }
  return chosen;
}

// The point of least misfit on a finer lattice around `centre`: turns of
// -5, 0 and 5 degrees about each principal axis, phi -0.05, 0 and +0.05.
PrincipalStress FinerLatticeBest(const PrincipalStress& centre, const WeightedFaults& faults) {
  constexpr double turn = 5 * Degree, phiStep = 0.05;
  PrincipalStress best = centre;
  double bestCost = MisfitCost(centre, faults);
  for (int a = -1; a <= 1; ++a)
    for (int b = -1; b <= 1; ++b)
      for (int c = -1; c <= 1; ++c)
        for (int p = -1; p <= 1; ++p) {
          if (a == 0 && b == 0 && c == 0 && p == 0) continue;
          const PrincipalStress trial = Moved(centre, Eigen::Vector3d(a, b, c) * turn, p * phiStep);
          const double cost = MisfitCost(trial, faults);
          if (cost < bestCost) best = trial, bestCost = cost;
        }
  return best;
}

// A refined tensor checked to be a minimum: probes at turns of 1, 4 and 12
// degrees about each axis either way and at phi +-0.02, 0.08, 0.25; the
// refinement starts again from the lowest probe that beats it, at most 20
// times.
PrincipalStress CheckedMinimum(PrincipalStress stress, const WeightedFaults& faults) {
  constexpr double turns[] = {1 * Degree, 4 * Degree, 12 * Degree}, phiSteps[] = {0.02, 0.08, 0.25};
  double cost = MisfitCost(stress, faults);
  for (int round = 0; round < 20; ++round) {
    std::optional<PrincipalStress> lower;
    double lowest = cost * (1 - 1e-12);
    for (int size = 0; size < 3; ++size)
      for (int k = 0; k < 4; ++k)
        for (const double sign : {-1.0, 1.0}) {
          Eigen::Vector4d step = Eigen::Vector4d::Zero();
          step(k) = sign * (k < 3 ? turns[size] : phiSteps[size]);
          const PrincipalStress probe = Moved(stress, step);
          const double probeCost = MisfitCost(probe, faults);
          if (probeCost < lowest) lower = probe, lowest = probeCost;
        }
    if (!lower) break;
    const PrincipalStress refined = RefineStress(*lower, faults);
    const double refinedCost = MisfitCost(refined, faults);
    if (refinedCost >= cost) break;
    stress = refined, cost = refinedCost;
  }
  return stress;
}

// Every k-th fault of more than SearchedFaults, with their weights.
struct Subsample {
  std::vector<FaultSlip> faults;
  std::vector<double> weights;
  WeightedFaults View() const { return {faults, weights}; }
};

Subsample EveryKth(const WeightedFaults& all) {
  Subsample sub;
  const std::size_t stride = (all.faults.size() + SearchedFaults - 1) / SearchedFaults;
  for (std::size_t i = 0; i < all.faults.size(); i += stride) {
    sub.faults.push_back(all.faults[i]);
    if (!all.weights.empty()) sub.weights.push_back(all.weights[i]);
  }
  return sub;
}

// The least-misfit tensor refined from each start, checked to be a minimum.
PrincipalStress BestRefined(const std::vector<PrincipalStress>& starts, const WeightedFaults& faults) {
  PrincipalStress best = starts.front();
  double bestCost = INFINITY;
  for (const PrincipalStress& start : starts) {
    const PrincipalStress refined = RefineStress(start, faults);
    const double cost = MisfitCost(refined, faults);
    if (cost < bestCost) best = refined, bestCost = cost;
  }
  return CheckedMinimum(best, faults);
}

}  // namespace

double MisfitCost(const PrincipalStress& stress, const WeightedFaults& faults) {
  Eigen::VectorXd r;
  Misfits(stress, faults, r, nullptr);
  return r.squaredNorm();
}

Eigen::MatrixX4d MisfitJacobian(const PrincipalStress& stress, const WeightedFaults& faults) {
  Eigen::VectorXd r;
  Eigen::MatrixX4d j;
  Misfits(stress, faults, r, &j);
  return j;
}

PrincipalStress RefineStress(const PrincipalStress& start, const WeightedFaults& faults) {
  PrincipalStress stress = start;
  Eigen::VectorXd r, trialResiduals;
  Eigen::MatrixX4d j;
  Misfits(stress, faults, r, &j);
  double cost = r.squaredNorm(), damping = 1e-3;
  for (int iteration = 0; iteration < 200; ++iteration) {
    const Eigen::Matrix4d normal = j.transpose() * j;
    const Eigen::Vector4d gradient = j.transpose() * r;
    if (gradient.lpNorm<Eigen::Infinity>() <= 1e-12 * cost + 1e-14) break;  // stationary
    bool accepted = false;
    while (damping < 1e12) {
      Eigen::Matrix4d damped = normal;
      damped.diagonal() += damping * normal.diagonal() + Eigen::Vector4d::Constant(1e-15);
      const Eigen::Vector4d step = -damped.ldlt().solve(gradient);
      const PrincipalStress trial = Moved(stress, step);
      Misfits(trial, faults, trialResiduals, nullptr);
      const double trialCost = trialResiduals.squaredNorm();
      if (trialCost < cost) {
        stress = trial, cost = trialCost;
        damping = std::max(damping / 10, 1e-12);
        accepted = true;
        break;
      }
      damping *= 10;
    }
    if (!accepted) break;
    Misfits(stress, faults, r, &j);
  }
  return PrincipalStressOf(ReducedTensor(stress));
}

std::optional<PrincipalStress> BestFitStress(std::span<const FaultSlip> faults) {
  if (faults.size() < 4) return std::nullopt;
  const WeightedFaults all{faults, {}};
  // The stages use every k-th fault of a large set, which marks the same
  // basins; the winner is then refined on every fault.
  const Subsample sub = EveryKth(all);
  const WeightedFaults searched = sub.View();
  std::vector<PrincipalStress> starts;
  for (const PrincipalStress& candidate : SearchCandidates(searched, FullLattice, FullChoice))
    starts.push_back(FinerLatticeBest(candidate, searched));
  PrincipalStress best = BestRefined(starts, searched);
  if (sub.faults.size() < faults.size()) best = CheckedMinimum(RefineStress(best, all), all);
  return best;
}

PrincipalStress ResampledBestFit(const WeightedFaults& faults, const PrincipalStress& start) {
  const Subsample sub = EveryKth(faults);
  const WeightedFaults searched = sub.View();
  std::vector<PrincipalStress> starts = SearchCandidates(searched, CoarseLattice, ResampleChoice);
  starts.push_back(start);
  PrincipalStress best = BestRefined(starts, searched);
  if (sub.faults.size() < faults.faults.size()) best = CheckedMinimum(RefineStress(best, faults), faults);
  return best;
}

}  // namespace kelvane
