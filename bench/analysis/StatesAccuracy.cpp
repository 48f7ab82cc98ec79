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

#include "SyntheticPhases.h"
#include "analysis/StressAnalysis.h"

using namespace kelvane;

namespace {

using synthetic::MakePhases;
using synthetic::WorstAxis;

void Phases(int phases, int seeds) {
  int found = 0, rightCount = 0;
  double worstAxis = 0, worstPhi = 0, leastOwn = 1;
  for (int seed = 1; seed <= seeds; ++seed) {
    const synthetic::Phases t = MakePhases(static_cast<std::uint64_t>(seed), phases, 40, 5, 0.1);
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
      one += SeparateStates(MakePhases(static_cast<std::uint64_t>(seed), 1, count, 15, 0).slips, {}, {}, nullptr, 2)->states.size() == 1;
    std::printf("1 stress, %d faults, 15 deg noise: kept as one state in %d of %d seeds (%.0f %%)\n", count, one, seeds,
                100.0 * one / seeds);
  }
  const synthetic::Phases large = MakePhases(1000, 2, 455, 5, 0.1);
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
