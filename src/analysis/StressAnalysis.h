#pragma once
// The whole analysis of a record table, as the window's panel and the
// converter's report show it: which faults take part, the stress, its
// bootstrap confidence and the Mohr diagram.

#include <optional>
#include <string>

#include "analysis/Bootstrap.h"
#include "analysis/StateBootstrap.h"
#include "analysis/StressRegime.h"
#include "analysis/FaultSet.h"
#include "analysis/MohrDiagram.h"

namespace kelvane {

struct StressRequest {
  InversionMethod method = InversionMethod::BestFit;
  int resamples = 0;  // bootstrap resamples; 0 for none
  std::uint64_t seed = 1;
  std::optional<StateRequest> states;  // separate several stresses as well
};

// One stress state of a separation: its best fit over its own faults.
struct StateResult {
  std::vector<int> faults;  // indices into the fault set, ascending
  StressSolution solution;  // misfits in the order of `faults`
};

// The faults separated into stress states and outliers (StressStates.h).
struct StatesAnalysis {
  StateRequest request;
  std::vector<StateResult> states;
  std::vector<int> assignment;  // per fault of the set: its state, or -1
  std::vector<double> misfits;  // per fault: to its state, or to the nearest for an outlier, degrees
  std::vector<double> costs;    // the least cost with 1, 2, ... states, degrees squared
  std::optional<StateConfidence> confidence;  // after a bootstrap
  std::vector<int> Unassigned() const;        // the outliers' indices
};

// Why there is no stress where faults enough take part.
inline constexpr const char* NothingDetermined =
    "the faults determine no axis of the stress and no shape ratio (their planes and slips are too much alike)";

struct StressAnalysis {
  StressRequest request;
  FaultSet faults;
  // Nothing where too few faults take part or they determine nothing.
  std::optional<StressSolution> solution;
  std::optional<StressConfidence> confidence;  // after a bootstrap
  MohrData mohr;                               // empty without a solution
  // The right dihedra's estimates of sigma1 and sigma3 (RightDihedra.h, on
  // the equal-area grid); nothing without faults.
  std::optional<std::array<SpaceVector, 2>> dihedra;
  // When several stresses were asked for: the separation, or nothing with
  // `statesProblem` saying why.
  std::optional<StatesAnalysis> states;
  std::string statesProblem;
  bool cancelled = false;                      // the bootstrap was cancelled
  // Why there is no solution ("" when there is one).
  std::string problem;
};

// The bootstraps of an analysis with a solution: the stress's and, with
// states, the states' (the second B resamples of the progress), per the
// analysis's request; `cancelled` is set in the analysis when it was.
void AddBootstrap(StressAnalysis& analysis, std::span<const FaultSlip> slips, int threads = 0,
                  const std::atomic<bool>* cancelled = nullptr, const BootstrapProgress& progress = {});

// `threads`, `cancelled` and `progress` as for BootstrapStress.
StressAnalysis AnalyseStress(const RecordTable& records, int faultCount, const StressRequest& request,
                             int threads = 0, const std::atomic<bool>* cancelled = nullptr,
                             const BootstrapProgress& progress = {});

// Regime, R' and SHmax of the whole set's solution (with the interval
// after a bootstrap), and of each state.
StressMeasures SolutionMeasures(const StressAnalysis& analysis);
StressMeasures StateMeasures(const StatesAnalysis& states, std::size_t state);

// The faults' slips in the order of the fault set.
std::vector<FaultSlip> SlipsOf(const FaultSet& set);

}  // namespace kelvane
