/*
 * Runs the whole analysis of a record table: collects the faults, estimates axes by right dihedra,
 * inverts for one stress, then on request separates several states and bootstraps both results.
 * Each stage adds to one StressAnalysis, and a failed inversion ends the run early with a problem
 * text. The slips keep the order of the collected faults throughout, so an index into them also
 * identifies a fault, its misfit and its assignment.
 */
#include "analysis/StressAnalysis.h"

#include "analysis/RightDihedra.h"

namespace kelvane {

// A negative assignment marks a fault that belongs to no state; the result holds positions in the
// assignment list, in ascending order.
std::vector<int> StatesAnalysis::Unassigned() const {
  std::vector<int> outliers;
  for (std::size_t i = 0; i < assignment.size(); ++i)
    if (assignment[i] < 0) outliers.push_back(static_cast<int>(i));
  return outliers;
}

namespace {

std::optional<StatesAnalysis> Separated(std::span<const FaultSlip> slips, const StateRequest& request, int threads) {
  const auto separation = SeparateStates(slips, request, {}, nullptr, threads);
  if (!separation) return std::nullopt;
  StatesAnalysis states;
  states.request = request;
  states.assignment = separation->assignment;
  states.misfits = separation->misfits;
  states.costs = separation->costs;
  for (std::size_t s = 0; s < separation->states.size(); ++s) {
    StateResult state;
    state.faults = separation->FaultsOf(static_cast<int>(s));
    std::vector<FaultSlip> own;
    // Copies the state's faults into a compact list, so the solution covers these alone. With
    // state.faults = {1, 4}, own[1] is slips[4]: positions in the two lists differ.
    for (const int i : state.faults) own.push_back(slips[static_cast<std::size_t>(i)]);
    state.solution = SolutionOf(InversionMethod::BestFit, separation->states[s], own);
    states.states.push_back(std::move(state));
  }
  return states;
}

// The separation's states as the separation handles them.
StateSeparation SeparationOf(const StatesAnalysis& states) {
  StateSeparation separation;
  // Keeps the order of the states, as the numbers in assignment refer to it.
  for (const StateResult& state : states.states) separation.states.push_back(StressOf(state.solution));
  separation.assignment = states.assignment;
  separation.misfits = states.misfits;
  return separation;
}

}  // namespace

StressMeasures SolutionMeasures(const StressAnalysis& analysis) {
  // The caller must make sure that a solution exists.
  const StressSolution& s = *analysis.solution;
  if (!analysis.confidence) return MeasuresOf(s.axes, s.phi, {}, {});
  return MeasuresOf(s.axes, s.phi, analysis.confidence->axes, analysis.confidence->phis);
}

StressMeasures StateMeasures(const StatesAnalysis& states, std::size_t state) {
  const StressSolution& s = states.states[state].solution;
  std::vector<std::array<SpaceVector, 3>> axes;
  std::vector<double> phis;
  // Without a bootstrap both lists stay empty, as in SolutionMeasures. Otherwise entry i of each
  // comes from the same resample.
  if (states.confidence)
    for (const PrincipalStress& p : states.confidence->states[state].resampled) {
      axes.push_back({ToSpace(p.axes.col(0)), ToSpace(p.axes.col(1)), ToSpace(p.axes.col(2))});
      phis.push_back(p.phi);
    }
  return MeasuresOf(s.axes, s.phi, axes, phis);
}

void AddBootstrap(StressAnalysis& analysis, std::span<const FaultSlip> slips, int threads,
                  const std::atomic<bool>* cancelled, const BootstrapProgress& progress) {
  const StressRequest& request = analysis.request;
  if (request.resamples <= 0 || !analysis.solution) return;
  // Both bootstraps report as one: B resamples of the stress, then B of the states.
  const int total = request.resamples * (analysis.states ? 2 : 1);
  // Shifts a bootstrap's own count into the joint one: with 500 resamples and states, the third of
  // the second run reports 503 of 1000. The callback refers to this function's progress argument
  // and must not outlive the call.
  auto part = [&](int before) -> BootstrapProgress {
    if (!progress) return {};
    return [&progress, before, total](int done, int) { progress(before + done, total); };
  };
  analysis.confidence =
      BootstrapStress(slips, *analysis.solution, request.resamples, request.seed, threads, cancelled, part(0));
  // Skipped once cancellation is requested. Reading request.states relies on analysis.states being
  // set only where states were requested, as AnalyseStress does.
  if (analysis.states && !(cancelled && cancelled->load()))
    analysis.states->confidence = BootstrapStates(slips, SeparationOf(*analysis.states), request.states->outlierLimit,
                                                  request.resamples, request.seed, threads, cancelled,
                                                  part(request.resamples));
  // Cancelling leaves the solution and the states in place and is merely recorded here.
  analysis.cancelled = cancelled && cancelled->load();
}

std::vector<FaultSlip> SlipsOf(const FaultSet& set) {
  std::vector<FaultSlip> slips;
  slips.reserve(set.faults.size());
  for (const AnalysedFault& f : set.faults) slips.push_back(f.slip);
  return slips;
}

StressAnalysis AnalyseStress(const RecordTable& records, int faultCount, const StressRequest& request, int threads,
                             const std::atomic<bool>* cancelled, const BootstrapProgress& progress) {
  StressAnalysis analysis;
  analysis.request = request;
  analysis.faults = CollectFaults(records, faultCount);
  const std::vector<FaultSlip> slips = SlipsOf(analysis.faults);
  if (!slips.empty()) {
    // Done before the inversion, so these two axes are available even when no stress can be found.
    const RightDihedra dihedra = RightDihedraOf(slips, ProjectionKind::EqualArea);
    analysis.dihedra = std::array<SpaceVector, 2>{dihedra.sigma1, dihedra.sigma3};
  }
  analysis.solution = InvertStress(slips, request.method);
  // A solution that determines nothing is dropped, so it ends in the same branch as a failed
  // inversion.
  if (analysis.solution && analysis.solution->determined.Nothing()) analysis.solution.reset();
  if (!analysis.solution) {
    // Too few faults are reported with their number; with enough of them, the cause is that
    // nothing could be determined.
    analysis.problem = slips.size() < MinimumFaults
                           ? std::to_string(slips.size()) + " faults take part; the inversion needs at least " +
                                 std::to_string(MinimumFaults)
                           : NothingDetermined;
    return analysis;
  }
  analysis.mohr = MohrOf(*analysis.solution, slips);
  if (request.states) {
    // A failed separation sets its own message and leaves the single stress valid; the bootstrap
    // then runs for that stress alone.
    analysis.states = Separated(slips, *request.states, threads);
    if (!analysis.states) analysis.statesProblem = "no stress state keeps 4 faults";
  }
  // Comes last because it resamples around the solution and the states found above.
  if (request.resamples > 0) AddBootstrap(analysis, slips, threads, cancelled, progress);
  return analysis;
}

}  // namespace kelvane
