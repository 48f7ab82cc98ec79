/*
 * Splits a fault set into several stresses by a greedy search for starts followed by alternating
 * assignment and refinement. SeparateStates thins a large set, has GreedyStarts rank lattice
 * tensors on the thinned faults, and hands prefixes of those starts to Alternate, which works on
 * the full set. The best result for each number of states then competes in a forward pass, where
 * StatePenalty sets the price of one more state. The start search measures costs as 1 - cos
 * misfit, while everything after it uses squared degrees, so costs from the two stages can't be
 * compared.
 */
#include "analysis/StressStates.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/Bootstrap.h"
#include "analysis/StressInversion.h"
#include "analysis/StressLattice.h"

namespace kelvane {
namespace {

constexpr double Degree = std::numbers::pi / 180;
constexpr int StartsPerCount = 3;
// Rounds that drop a state count towards this limit too.
constexpr int MostRounds = 40;
constexpr std::size_t SearchedFaults = 1000;

// The lattice's tensors ranked by how much each lowers the capped proxy
// cost of the faults below `current` (one proxy cost per fault).
struct Gain {
  PrincipalStress stress;
  double gain = 0;
};

std::vector<Gain> Gains(std::span<const FaultSlip> faults, const std::vector<double>& current, double cap,
                        const LatticeSize& lattice, const std::vector<StressMatrix>& orientations, int threads) {
  const auto steps = static_cast<std::size_t>(lattice.phiSteps);
  // One flat table: orientation o with phi step k sits at o * steps + k. Each block writes only
  // its own orientations' slots, so the threads need no lock and the order of the table doesn't
  // depend on how many there are.
  std::vector<Gain> gains(orientations.size() * steps);
  // Each thread takes every t-th block of orientations, with a buffer of its own.
  constexpr int Blocks = 32;
  RunInParallel(Blocks, threads, nullptr, {}, [&](int block) {
    std::vector<double> cosines(faults.size() * steps);
    for (std::size_t o = static_cast<std::size_t>(block); o < orientations.size(); o += Blocks) {
      OrientationCosines(orientations[o], faults, lattice.phiSteps, cosines.data());
      // Holds one sum per phi step, so lattice.phiSteps must not exceed MostPhiSteps.
      double sums[MostPhiSteps] = {};
      // A fault adds only what this tensor would save on its present cost; one it fits worse adds
      // 0 rather than a loss, because the fault would stay with the state it has.
      for (std::size_t i = 0; i < faults.size(); ++i)
        for (std::size_t k = 0; k < steps; ++k)
          sums[k] += std::max(0.0, current[i] - std::min(1 - cosines[i * steps + k], cap));
      for (std::size_t k = 0; k < steps; ++k)
        gains[o * steps + k] = {{orientations[o], LatticePhi(lattice, static_cast<int>(k))}, sums[k]};
    }
  });
  return gains;
}

// Greedy starts: for each forced first tensor, the states added one after
// another, each lowering the capped proxy cost most. starts[f][s] is the
// (s+1)-th state of the start whose first state is the f-th choice.
std::vector<std::vector<PrincipalStress>> GreedyStarts(std::span<const FaultSlip> faults, double limit, int most,
                                                        const LatticeSize& lattice, int threads) {
  // For a limit of 30 degrees the cap is 1 - 0.866 = 0.134; a fault misfitting by more costs no
  // more than that.
  const double cap = 1 - std::cos(limit * Degree);
  const auto orientations = LatticeOrientations(lattice);
  // With every fault at the cap, as if no state explained anything, the first gains rank each
  // tensor by what it achieves alone.
  std::vector<double> current(faults.size(), cap);
  std::vector<Gain> first = Gains(faults, current, cap, lattice, orientations, threads);
  std::sort(first.begin(), first.end(), [](const Gain& a, const Gain& b) { return a.gain > b.gain; });
  std::vector<PrincipalStress> firsts;
  for (const Gain& g : first) {
    // Tensors with the same axes and another phi are 0 degrees apart, so only the best phi of an
    // orientation can become a first state, and close neighbours are passed over as well.
    if (std::all_of(firsts.begin(), firsts.end(), [&](const PrincipalStress& s) { return StateDistance(s, g.stress) > 20; }))
      firsts.push_back(g.stress);
    if (static_cast<int>(firsts.size()) == StartsPerCount) break;
  }
  std::vector<std::vector<PrincipalStress>> starts;
  auto lower = [&](const PrincipalStress& s, std::vector<double>& cost) {
    const StressMatrix tensor = ReducedTensor(s);
    for (std::size_t i = 0; i < faults.size(); ++i) {
      // Stays in radians for the cosine below, unlike in AssignToStates, which converts to
      // degrees.
      const double misfit = std::fabs(SignedMisfit(tensor, ToEigen(faults[i].normal), ToEigen(faults[i].slip)));
      cost[i] = std::min(cost[i], std::min(1 - std::cos(misfit), cap));
    }
  };
  for (const PrincipalStress& start : firsts) {
    std::vector<PrincipalStress> chosen{start};
    std::vector<double> cost(faults.size(), cap);
    lower(start, cost);
    // Runs up to `most` even when the best gain is 0, so each start has the full length and
    // SeparateStates can cut a prefix of any size from it.
    while (static_cast<int>(chosen.size()) < most) {
      const std::vector<Gain> gains = Gains(faults, cost, cap, lattice, orientations, threads);
      const auto best = std::max_element(gains.begin(), gains.end(), [](const Gain& a, const Gain& b) { return a.gain < b.gain; });
      chosen.push_back(best->stress);
      lower(best->stress, cost);
    }
    starts.push_back(std::move(chosen));
  }
  return starts;
}

// Assignment and refinement alternated from `states` until no fault moves.
std::optional<StateSeparation> Alternate(std::span<const FaultSlip> faults, std::vector<PrincipalStress> states,
                                         double limit) {
  StateSeparation separation;
  std::vector<int> previous;
  for (int round = 0; round < MostRounds; ++round) {
    AssignToStates(faults, states, limit, separation.assignment, separation.misfits);
    // A state that keeps fewer faults than an inversion needs is dropped.
    std::vector<int> counts(states.size(), 0);
    for (const int a : separation.assignment)
      if (a >= 0) ++counts[static_cast<std::size_t>(a)];
    // Only the first such state goes in a round. Its faults are then assigned again, which may
    // lift another small state over the minimum.
    const auto few = std::find_if(counts.begin(), counts.end(), [](int c) { return c < MinimumFaults; });
    if (few != counts.end()) {
      states.erase(states.begin() + (few - counts.begin()));
      if (states.empty()) return std::nullopt;
      // Erasing shifts the numbers of the later states, so the old assignment can't be compared
      // with the next one.
      previous.clear();
      continue;
    }
    // An unchanged assignment means the states were already refined on just these faults, and the
    // misfits just computed belong to those refined states.
    if (separation.assignment == previous) break;
    previous = separation.assignment;
    for (std::size_t s = 0; s < states.size(); ++s) {
      std::vector<FaultSlip> own;
      for (std::size_t i = 0; i < faults.size(); ++i)
        if (separation.assignment[i] == static_cast<int>(s)) own.push_back(faults[i]);
      states[s] = RefineStress(states[s], {own, {}});
    }
  }
  separation.states = std::move(states);
  separation.cost = 0;
  // An outlier costs limit squared, 900 at 30 degrees, however badly it fits.
  for (const double m : separation.misfits) separation.cost += std::pow(std::min(m, limit), 2);
  return separation;
}

}  // namespace

// Phi plays no part: two states with the same axes are 0 apart whatever their phi. With sigma1
// axes 5 degrees apart and sigma3 axes 25, the result is 25.
double StateDistance(const PrincipalStress& a, const PrincipalStress& b) {
  double worst = 0;
  for (int k = 0; k < 3; k += 2)  // sigma1 and sigma3 fix the tensor's orientation
    worst = std::max(worst, AngleBetweenLines(ToSpace(a.axes.col(k)), ToSpace(b.axes.col(k))));
  return worst;
}

double StatePenalty(const StateSeparation& separation, double outlierLimit) {
  double squares = 0;
  int assigned = 0;
  for (std::size_t i = 0; i < separation.misfits.size(); ++i)
    if (separation.assignment[i] >= 0) squares += separation.misfits[i] * separation.misfits[i], ++assigned;
  const double faults = static_cast<double>(separation.misfits.size());
  // The mean is over assigned faults but is scaled to all of them. With 100 faults, a limit of 30
  // and a mean squared misfit of 100, scatter is 10000 and outweighs the share of 0.08 * 100 * 900
  // = 7200.
  const double scatter = assigned > 0 ? faults * squares / assigned : 0;
  return std::max(StatePenaltyShare * faults * outlierLimit * outlierLimit, scatter);
}

// Indices come out in ascending order; -1 as the state gives the outliers.
std::vector<int> StateSeparation::FaultsOf(int state) const {
  std::vector<int> own;
  for (std::size_t i = 0; i < assignment.size(); ++i)
    if (assignment[i] == state) own.push_back(static_cast<int>(i));
  return own;
}

void AssignToStates(std::span<const FaultSlip> faults, const std::vector<PrincipalStress>& states, double outlierLimit,
                    std::vector<int>& assignment, std::vector<double>& misfits) {
  std::vector<StressMatrix> tensors;
  for (const PrincipalStress& s : states) tensors.push_back(ReducedTensor(s));
  assignment.assign(faults.size(), -1);
  misfits.assign(faults.size(), 180);
  for (std::size_t i = 0; i < faults.size(); ++i) {
    const Eigen::Vector3d n = ToEigen(faults[i].normal), u = ToEigen(faults[i].slip);
    for (std::size_t s = 0; s < tensors.size(); ++s) {
      const double misfit = std::fabs(SignedMisfit(tensors[s], n, u)) / Degree;
      // The strict comparison leaves a tie with the lower-numbered state.
      if (misfit < misfits[i]) misfits[i] = misfit, assignment[i] = static_cast<int>(s);
    }
    // Only the assignment is withdrawn; the misfit to the nearest state is kept for the cost and
    // for reporting.
    if (misfits[i] >= outlierLimit) assignment[i] = -1;
  }
}

std::optional<StateSeparation> SeparateStates(std::span<const FaultSlip> faults, const StateRequest& request,
                                              const std::vector<PrincipalStress>& extraStarts,
                                              const LatticeSize* lattice, int threads) {
  if (faults.size() < MinimumFaults) return std::nullopt;
  const double limit = request.outlierLimit;
  const int lowest = request.states > 0 ? request.states : 1;
  const int highest = request.states > 0 ? request.states : MostStates;
  // The starts are chosen on every k-th fault of a large set.
  std::vector<FaultSlip> searched;
  // Rounded up so that at most SearchedFaults are taken: 1000 faults give a stride of 1, 2500 a
  // stride of 3 and 834 faults searched.
  const std::size_t stride = (faults.size() + SearchedFaults - 1) / SearchedFaults;
  for (std::size_t i = 0; i < faults.size(); i += stride) searched.push_back(faults[i]);
  const auto starts = GreedyStarts(searched, limit, highest, lattice ? *lattice : StatesLattice, threads);

  // Every start for every number of states, alternated in parallel.
  std::vector<std::vector<PrincipalStress>> tried;
  for (int k = lowest; k <= highest; ++k) {
    // The first k states of a greedy start are themselves the greedy start for k, so one search
    // serves every number of states.
    for (const auto& start : starts) tried.emplace_back(start.begin(), start.begin() + k);
    if (static_cast<int>(extraStarts.size()) == k) tried.push_back(extraStarts);
  }
  std::vector<std::optional<StateSeparation>> results(tried.size());
  RunInParallel(static_cast<int>(tried.size()), threads, nullptr, {},
                [&](int j) { results[static_cast<std::size_t>(j)] = Alternate(faults, tried[static_cast<std::size_t>(j)], limit); });
  std::vector<std::optional<StateSeparation>> best(static_cast<std::size_t>(highest) + 1);
  for (auto& found : results) {
    if (!found) continue;
    // Counts the states that survived, not those started with: a three-state start that lost one
    // competes among the two-state results.
    const auto k = found->states.size();
    // When a fixed number was asked for, a result that lost a state is discarded here.
    if (static_cast<int>(k) < lowest) continue;
    if (!best[k] || found->cost < best[k]->cost) best[k] = std::move(found);
  }
  // Forward: a further state is kept while it lowers the cost by more than
  // the penalty of the fewer states' solution.
  std::optional<StateSeparation> chosen;
  std::vector<double> costs;
  bool adding = true;
  for (int k = lowest; k <= highest; ++k) {
    const auto& found = best[static_cast<std::size_t>(k)];
    costs.push_back(found ? found->cost : INFINITY);
    // After the first refusal the loop goes on only to record costs. A number without a result is
    // skipped without ending the search, so the next one is measured against the last state count
    // kept.
    if (!adding || !found) continue;
    // With a cost of 40000 and a penalty of 7200, a further state is kept only if it brings the
    // cost below 32800.
    if (!chosen || chosen->cost - found->cost > StatePenalty(*chosen, limit)) chosen = found;
    else adding = false;
  }
  if (!chosen) return std::nullopt;
  chosen->costs = std::move(costs);
  // Going through the tensor and back gives the form StateSeparation promises, with phi within [0,
  // 1].
  for (PrincipalStress& s : chosen->states) s = PrincipalStressOf(ReducedTensor(s));
  return chosen;
}

}  // namespace kelvane
