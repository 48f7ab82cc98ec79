// Accuracy and time of the separation of several stresses, on synthetic
// faults made by the test code (tests/support/SyntheticFaults.h): stresses
// whose sigma1 axes lie 45 degrees apart or more, 40 faults each with slips
// turned within their planes by 5 degrees of normal noise, plus 10 % random
// faults; a seed counts as found when the number of states is right, at
// least 90 % of the phases' faults are in their own state, and every axis
// is within 10 degrees and phi within 0.15 of its stress. Then single-phase
// data with 15 degrees of noise (kept as one state?), and 1,000 faults
// separated with the number of states chosen automatically (wall time on
// 2 threads).
// Usage: kelvane_states_accuracy [SEEDS]   (default 50)

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>

#include "SyntheticFaults.h"
#include "analysis/StressAnalysis.h"

using namespace kelvane;

namespace {

struct Trial {
  std::vector<PrincipalStress> truth;
  std::vector<int> labels;
  std::vector<FaultSlip> slips;
};

Trial Make(std::uint64_t seed, int phases, int each, double noise, double randomShare) {
  synthetic::Random random(seed);
  Trial t;
  t.truth = synthetic::DistinctStresses(random, phases, 45);
  std::vector<int> byRecord;
  const RecordTable records = synthetic::PhasesOf(t.truth, each, random, noise, randomShare, byRecord);
  const FaultSet set = CollectFaults(records, static_cast<int>(records.size()) - 1);
  for (const AnalysedFault& f : set.faults) t.labels.push_back(byRecord[static_cast<std::size_t>(f.recordNumber)]);
  t.slips = SlipsOf(set);
  return t;
}

double WorstAxis(const PrincipalStress& a, const PrincipalStress& b) {
  double worst = 0;
  for (int k = 0; k < 3; ++k) worst = std::max(worst, AngleBetweenLines(ToSpace(a.axes.col(k)), ToSpace(b.axes.col(k))));
  return worst;
}

void Phases(int phases, int seeds) {
  int found = 0, rightCount = 0;
  double worstAxis = 0, worstPhi = 0, leastOwn = 1;
  for (int seed = 1; seed <= seeds; ++seed) {
    const Trial t = Make(static_cast<std::uint64_t>(seed), phases, 40, 5, 0.1);
    const auto separation = SeparateStates(t.slips, {}, {}, nullptr, 2);
    if (!separation || static_cast<int>(separation->states.size()) != phases) continue;
    ++rightCount;
    std::vector<int> match;
    double axis = 0, phi = 0;
    for (const PrincipalStress& truth : t.truth) {
      int nearest = 0;
      for (std::size_t s = 1; s < separation->states.size(); ++s)
        if (WorstAxis(separation->states[s], truth) < WorstAxis(separation->states[static_cast<std::size_t>(nearest)], truth))
          nearest = static_cast<int>(s);
      match.push_back(nearest);
      axis = std::max(axis, WorstAxis(separation->states[static_cast<std::size_t>(nearest)], truth));
      phi = std::max(phi, std::fabs(separation->states[static_cast<std::size_t>(nearest)].phi - truth.phi));
    }
    int own = 0, phased = 0;
    for (std::size_t i = 0; i < t.slips.size(); ++i) {
      if (t.labels[i] < 0) continue;
      ++phased;
      own += separation->assignment[i] == match[static_cast<std::size_t>(t.labels[i])];
    }
    const double share = static_cast<double>(own) / phased;
    worstAxis = std::max(worstAxis, axis), worstPhi = std::max(worstPhi, phi), leastOwn = std::min(leastOwn, share);
    found += share >= 0.9 && axis <= 10 && phi <= 0.15;
  }
  std::printf("%d stresses: right number of states in %d of %d seeds; all criteria met in %d (%.0f %%); "
              "worst axis %.1f deg, worst phi %.3f, least share in own state %.0f %%\n",
              phases, rightCount, seeds, found, 100.0 * found / seeds, worstAxis, worstPhi, 100 * leastOwn);
}

}  // namespace

int main(int argc, char** argv) {
  const int seeds = argc > 1 ? std::atoi(argv[1]) : 50;
  Phases(2, seeds);
  Phases(3, seeds);
  for (const int count : {40, 100}) {
    int one = 0;
    for (int seed = 1; seed <= seeds; ++seed)
      one += SeparateStates(Make(static_cast<std::uint64_t>(seed), 1, count, 15, 0).slips, {}, {}, nullptr, 2)->states.size() == 1;
    std::printf("1 stress, %d faults, 15 deg noise: kept as one state in %d of %d seeds (%.0f %%)\n", count, one, seeds,
                100.0 * one / seeds);
  }
  const Trial large = Make(1000, 2, 455, 5, 0.1);
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    const auto separation = SeparateStates(large.slips, {}, {}, nullptr, 2);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu faults, automatic number of states (found %zu), 2 threads: %.2f s wall, %.2f s CPU\n",
                large.slips.size(), separation ? separation->states.size() : 0, seconds,
                static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC);
  }
}
