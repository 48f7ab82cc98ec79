#pragma once
// Faults of several known stresses as the separation takes them, each with
// the phase it came from, and how far a found stress lies from a true one.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "SyntheticFaults.h"
#include "analysis/StressAnalysis.h"

namespace kelvane::synthetic {

struct Phases {
  std::vector<PrincipalStress> truth;
  std::vector<int> labels;  // per fault of the set: its phase, -1 for a random one
  std::vector<FaultSlip> slips;
};

// `count` stresses whose sigma1 axes lie 45 degrees apart or more, `each`
// faults of each with slips turned by `noise` degrees of normal noise, and
// `randomShare` of random faults besides.
inline Phases MakePhases(std::uint64_t seed, int count, int each, double noise, double randomShare) {
  Random random(seed);
  Phases p;
  p.truth = DistinctStresses(random, count, 45);
  std::vector<int> byRecord;
  const RecordTable records = PhasesOf(p.truth, each, random, noise, randomShare, byRecord);
  const FaultSet set = CollectFaults(records, static_cast<int>(records.size()) - 1);
  for (const AnalysedFault& f : set.faults) p.labels.push_back(byRecord[static_cast<std::size_t>(f.recordNumber)]);
  p.slips = SlipsOf(set);
  return p;
}

// The largest angle between corresponding principal axes, degrees.
inline double WorstAxis(const PrincipalStress& a, const PrincipalStress& b) {
  double worst = 0;
  for (int k = 0; k < 3; ++k) worst = std::max(worst, AngleBetweenLines(ToSpace(a.axes.col(k)), ToSpace(b.axes.col(k))));
  return worst;
}

}  // namespace kelvane::synthetic
