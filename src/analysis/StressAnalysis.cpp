#include "analysis/StressAnalysis.h"

namespace kelvane {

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
  analysis.solution = InvertStress(slips, request.method);
  if (analysis.solution && analysis.solution->determined.Nothing()) analysis.solution.reset();
  if (!analysis.solution) {
    analysis.problem = slips.size() < MinimumFaults
                           ? std::to_string(slips.size()) + " faults take part; the inversion needs at least " +
                                 std::to_string(MinimumFaults)
                           : NothingDetermined;
    return analysis;
  }
  analysis.mohr = MohrOf(*analysis.solution, slips);
  if (request.resamples > 0) {
    analysis.confidence =
        BootstrapStress(slips, *analysis.solution, request.resamples, request.seed, threads, cancelled, progress);
    analysis.cancelled = cancelled && cancelled->load();
  }
  return analysis;
}

}  // namespace kelvane
