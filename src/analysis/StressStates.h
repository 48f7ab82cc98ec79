#pragma once
// Several stresses in one set of faults: an outcrop that records several
// tectonic phases holds faults that no single stress explains. The faults
// are separated into k reduced stresses ("states") and outliers:
//
// Each fault costs the square of its smallest misfit to any state, capped at
// the outlier limit L (default 30 degrees); a fault whose smallest misfit
// reaches L belongs to no state. The separation minimises the total cost:
// 1. starts: from a lattice of tensors (StressLattice.h: sigma1 on 104
//    directions, sigma2 every 15 degrees, phi every 0.2), the k tensors
//    that explain the most, chosen one after another, each the
//    one that lowers the capped cost most, measured on (1 - cos misfit)
//    capped at (1 - cos L); further starts force the first state to be the
//    second and third best distinct tensor;
// 2. from each start, assignment and refinement alternate until no fault
//    changes its state: each fault goes to the state of its smallest misfit
//    (or none from L on), each state is refined by Levenberg–Marquardt on
//    its faults (BestFitInversion.h); a state left with fewer than 4 faults
//    is dropped;
// 3. the least cost over the starts is the answer for k.
// Chosen automatically, k starts at 1 and a further state is kept while it
// lowers the cost by more than a penalty P = max(0.08 N L^2, N s^2), with N
// the faults and s^2 the mean squared misfit of the faults the fewer states
// hold: splitting one phase can lower the cost by about its own scatter,
// N s^2, and no more, while a real phase explains faults that were outliers
// or badly fitted; and a state must be worth 8 % of what leaving every
// fault out would cost. So single-phase data with 15 degrees of noise stay
// one state (measured in the benchmark).

#include <optional>
#include <span>
#include <vector>

#include "analysis/BestFitInversion.h"
#include "analysis/StressLattice.h"

namespace kelvane {

inline constexpr int MostStates = 4;
inline constexpr double DefaultOutlierLimit = 30;  // degrees
inline constexpr double StatePenaltyShare = 0.08;

struct StateRequest {
  int states = 0;  // 1 to MostStates, or 0: chosen automatically
  double outlierLimit = DefaultOutlierLimit;
};

struct StateSeparation {
  std::vector<PrincipalStress> states;  // phi within [0, 1]
  std::vector<int> assignment;          // per fault: its state, or -1 for an outlier
  std::vector<double> misfits;          // per fault, degrees: to its state, or to the nearest for an outlier
  double cost = 0;                      // sum of min(misfit, L)^2, degrees squared
  // The least cost found with 1, 2, ... states (all of them when the number
  // was chosen automatically), degrees squared.
  std::vector<double> costs;
  std::vector<int> FaultsOf(int state) const;
};

// The lattice the starts are chosen on: about 14 degrees and 0.2 apart.
inline constexpr LatticeSize StatesLattice{104, 12, 6};

// Nothing for fewer than MinimumFaults faults or when no state keeps 4
// faults. `extraStarts` (a full separation's states, for a resample) are
// tried as one more start for their number of states; `lattice` replaces
// StatesLattice (a resample uses the coarse one). On `threads` threads (0:
// one per core); the result does not depend on their number.
std::optional<StateSeparation> SeparateStates(std::span<const FaultSlip> faults, const StateRequest& request,
                                              const std::vector<PrincipalStress>& extraStarts = {},
                                              const LatticeSize* lattice = nullptr, int threads = 0);

// The larger of the angles between two stresses' sigma1 axes and sigma3
// axes, degrees: how far apart two states are.
double StateDistance(const PrincipalStress& a, const PrincipalStress& b);

// What a further state must lower the cost of `separation` by to be kept.
double StatePenalty(const StateSeparation& separation, double outlierLimit);

// Each fault's state, or -1, and its misfit, under given states.
void AssignToStates(std::span<const FaultSlip> faults, const std::vector<PrincipalStress>& states,
                    double outlierLimit, std::vector<int>& assignment, std::vector<double>& misfits);

}  // namespace kelvane
