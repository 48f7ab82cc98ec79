/*
 * Repeats a separation on resampled faults and condenses the repeats into confidence figures. Each
 * parallel job fills its own outcome with matched states or a reason for dropping it; once all
 * jobs are done, a serial pass assigns the full data to each kept outcome, counts agreements and
 * collects axis angles, from which the ranks are read. Matching must come before counting, because
 * state numbers have no common meaning between two separations until then.
 */
#include "analysis/StateBootstrap.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kelvane {
namespace {

// Returns the value at rank ceil(fraction * n), counted from 1: of 200 values, 0.95 picks the
// 190th smallest. Subtracting 1e-9 keeps a product that rounds slightly above a whole number from
// moving up a rank. The list must not be empty; it is taken by value because nth_element reorders
// it.
double Ranked(std::vector<double> values, double fraction) {
  const auto k = std::clamp<std::size_t>(
      static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size()) - 1e-9)), 1, values.size());
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k - 1), values.end());
  return values[k - 1];
}

// The resample's states reordered to pair with the full ones at the least
// summed distance (every order of at most four states is tried).
std::vector<PrincipalStress> Matched(const std::vector<PrincipalStress>& full, std::vector<PrincipalStress> found) {
  std::vector<int> order(found.size()), best;
  std::iota(order.begin(), order.end(), 0);
  double least = INFINITY;
  do {
    double sum = 0;
    for (std::size_t s = 0; s < full.size(); ++s) sum += StateDistance(full[s], found[static_cast<std::size_t>(order[s])]);
    // On a tie the order tried first stays, beginning with the order as found. Both lists must be
    // equally long, which the caller checks before matching.
    if (sum < least) least = sum, best = order;
  } while (std::next_permutation(order.begin(), order.end()));
  std::vector<PrincipalStress> matched;
  for (const int i : best) matched.push_back(found[static_cast<std::size_t>(i)]);
  return matched;
}

}  // namespace

std::optional<StateConfidence> BootstrapStates(std::span<const FaultSlip> faults, const StateSeparation& separation,
                                               double outlierLimit, int resamples, std::uint64_t seed, int threads,
                                               const std::atomic<bool>* cancelled, const BootstrapProgress& progress) {
  if (resamples <= 0 || faults.empty() || separation.states.empty()) return std::nullopt;
  const int k = static_cast<int>(separation.states.size());
  struct Outcome {
    std::vector<PrincipalStress> states;  // matched; empty when dropped
    const char* reason = nullptr;
  };
  // Sized before the jobs start, so each writes its own slot without a lock and the later pass
  // reads them in resample order, whatever the thread timing.
  std::vector<Outcome> outcomes(static_cast<std::size_t>(resamples));
  const bool finished = RunInParallel(resamples, threads, cancelled, progress, [&](int j) {
    std::vector<int> indices = ResampleIndices(seed, j, static_cast<int>(faults.size()));
    std::vector<FaultSlip> sample;
    for (const int i : indices) sample.push_back(faults[static_cast<std::size_t>(i)]);
    Outcome& outcome = outcomes[static_cast<std::size_t>(j)];
    // The sample is already drawn, so the indices may be sorted; unique needs equal ones side by
    // side to count distinct faults. Draws 2, 2, 5, 5, 7 count as 3.
    std::sort(indices.begin(), indices.end());
    if (std::unique(indices.begin(), indices.end()) - indices.begin() < MinimumFaults) {
      outcome.reason = TooFewDistinctFaults;
      return;
    }
    // One thread, since this job already runs inside the parallel loop.
    const auto found = SeparateStates(sample, {k, outlierLimit}, separation.states, &CoarseLattice, 1);
    if (!found || static_cast<int>(found->states.size()) != k) {
      outcome.reason = FewerStates;
      return;
    }
    outcome.states = Matched(separation.states, found->states);
  });
  // An unfinished run gives no result, not even from the resamples that were completed.
  if (!finished) return std::nullopt;

  StateConfidence confidence;
  confidence.requested = resamples;
  confidence.seed = seed;
  confidence.assignment.assign(faults.size(), 0);
  confidence.states.resize(static_cast<std::size_t>(k));
  std::vector<std::array<std::vector<double>, 3>> angles(static_cast<std::size_t>(k));
  std::vector<int> assignment;
  std::vector<double> misfits;
  for (const Outcome& outcome : outcomes) {
    if (outcome.states.empty()) continue;
    ++confidence.resamples;
    AssignToStates(faults, outcome.states, outlierLimit, assignment, misfits);
    // Equal numbers mean the same state here because Matched put the resample's states in the full
    // separation's order.
    for (std::size_t i = 0; i < faults.size(); ++i) confidence.assignment[i] += assignment[i] == separation.assignment[i];
    for (std::size_t s = 0; s < outcome.states.size(); ++s) {
      confidence.states[s].resampled.push_back(outcome.states[s]);
      for (int a = 0; a < 3; ++a)
        angles[s][static_cast<std::size_t>(a)].push_back(
            AngleBetweenLines(ToSpace(outcome.states[s].axes.col(a)), ToSpace(separation.states[s].axes.col(a))));
    }
  }
  for (const char* reason : {TooFewDistinctFaults, FewerStates}) {
    // Compares addresses, not text, so an outcome must hold one of these very constants to be
    // counted.
    const auto count = std::count_if(outcomes.begin(), outcomes.end(), [&](const Outcome& o) { return o.reason == reason; });
    if (count > 0) confidence.dropped.push_back({reason, static_cast<int>(count)});
  }
  // From here on at least one resample was kept, which the division and Ranked both need.
  if (confidence.resamples == 0) return std::nullopt;
  // Turns counts into shares: 180 agreements in 200 kept resamples become 0.9.
  for (double& share : confidence.assignment) share /= confidence.resamples;
  for (std::size_t s = 0; s < confidence.states.size(); ++s) {
    StateConfidence::State& state = confidence.states[s];
    for (int a = 0; a < 3; ++a) state.axisAngles[static_cast<std::size_t>(a)] = Ranked(angles[s][static_cast<std::size_t>(a)], 0.95);
    std::vector<double> phis;
    for (const PrincipalStress& p : state.resampled) phis.push_back(p.phi);
    // Together the two ranks enclose the middle 95 %: with 200 kept resamples, the 5th and the
    // 195th smallest phi.
    state.phiLow = Ranked(phis, 0.025);
    state.phiHigh = Ranked(phis, 0.975);
  }
  return confidence;
}

}  // namespace kelvane
