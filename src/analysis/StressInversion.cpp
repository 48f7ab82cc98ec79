#include "analysis/StressInversion.h"

#include <numeric>

#include "analysis/BestFitInversion.h"
#include "analysis/LinearInversion.h"

namespace kelvane {
namespace {

StressSolution Solution(InversionMethod method, const PrincipalStress& stress, std::span<const FaultSlip> faults) {
  StressSolution solution;
  solution.method = method;
  for (int k = 0; k < 3; ++k) {
    const SpaceVector axis = ToSpace(stress.axes.col(k));
    solution.axes[k] = axis.z > 0 ? -axis : axis;
  }
  solution.phi = stress.phi;
  solution.misfits = MisfitAngles(ReducedTensor(stress), faults);
  solution.meanMisfit =
      std::accumulate(solution.misfits.begin(), solution.misfits.end(), 0.0) / static_cast<double>(faults.size());
  return solution;
}

PrincipalStress StressOf(const StressSolution& solution) {
  PrincipalStress stress;
  for (int k = 0; k < 3; ++k) stress.axes.col(k) = ToEigen(solution.axes[k]);
  stress.phi = solution.phi;
  return stress;
}

}  // namespace

std::string_view MethodName(InversionMethod method) {
  return method == InversionMethod::Linear ? "linear" : "best-fit";
}

std::optional<InversionMethod> MethodNamed(std::string_view name) {
  if (name == "linear") return InversionMethod::Linear;
  if (name == "best-fit") return InversionMethod::BestFit;
  return std::nullopt;
}

std::optional<StressSolution> InvertStress(std::span<const FaultSlip> faults, InversionMethod method) {
  if (faults.size() < MinimumFaults) return std::nullopt;
  if (method == InversionMethod::Linear) {
    const auto tensor = LinearStressTensor(faults);
    if (!tensor) return std::nullopt;
    return Solution(method, PrincipalStressOf(*tensor), faults);
  }
  const auto stress = BestFitStress(faults);
  if (!stress) return std::nullopt;
  return Solution(method, *stress, faults);
}

std::optional<StressSolution> InvertStressFrom(const StressSolution& start, std::span<const FaultSlip> faults) {
  if (start.method == InversionMethod::Linear) return InvertStress(faults, InversionMethod::Linear);
  if (faults.size() < MinimumFaults) return std::nullopt;
  return Solution(start.method, RefineStress(StressOf(start), faults), faults);
}

}  // namespace kelvane
