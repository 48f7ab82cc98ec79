/*
 * Inverts fault slips for a stress by the linear or the best-fit method. InvertStress chooses the
 * method and hands the principal stress to SolutionOf, which adds the misfits and what the faults
 * determine. InvertResample makes the same choice for one bootstrap draw but returns the bare
 * stress, and takes its starting point for the best fit from the full solution through StressOf.
 */
#include "analysis/StressInversion.h"

#include <cmath>
#include <map>
#include <numeric>

#include "analysis/BestFitInversion.h"
#include "analysis/LinearInversion.h"

namespace kelvane {

StressSolution SolutionOf(InversionMethod method, const PrincipalStress& stress, std::span<const FaultSlip> faults) {
  StressSolution solution;
  solution.method = method;
  for (int k = 0; k < 3; ++k) {
    const SpaceVector axis = ToSpace(stress.axes.col(k));
    // An axis has two equal ends. With z up, the one with z of 0 or less is kept, which puts it in
    // the lower hemisphere.
    solution.axes[k] = axis.z > 0 ? -axis : axis;
  }
  solution.phi = stress.phi;
  solution.misfits = MisfitAngles(ReducedTensor(stress), faults);
  // The set must not be empty, as both means divide by this count; InvertStress ensures it by
  // asking for MinimumFaults first.
  const double count = static_cast<double>(faults.size());
  solution.meanMisfit = std::accumulate(solution.misfits.begin(), solution.misfits.end(), 0.0) / count;
  solution.rmsMisfit =
      std::sqrt(std::inner_product(solution.misfits.begin(), solution.misfits.end(), solution.misfits.begin(), 0.0) /
                count);
  solution.determined = DeterminacyOf(stress, {faults, {}});
  return solution;
}

std::string_view MethodName(InversionMethod method) {
  return method == InversionMethod::Linear ? "linear" : "best-fit";
}

std::optional<InversionMethod> MethodNamed(std::string_view name) {
  if (name == "linear") return InversionMethod::Linear;
  if (name == "best-fit") return InversionMethod::BestFit;
  return std::nullopt;
}

std::string_view CriterionOf(InversionMethod method) {
  return method == InversionMethod::Linear
             ? "least squares of the differences between unit slip and shear vectors, equal shear on every fault "
               "(Michael 1984)"
             : "least sum of squared misfit angles";
}

PrincipalStress StressOf(const StressSolution& solution) {
  PrincipalStress stress;
  for (int k = 0; k < 3; ++k) stress.axes.col(k) = ToEigen(solution.axes[k]);
  stress.phi = solution.phi;
  return stress;
}

std::optional<StressSolution> InvertStress(std::span<const FaultSlip> faults, InversionMethod method) {
  if (faults.size() < MinimumFaults) return std::nullopt;
  if (method == InversionMethod::Linear) {
    const auto tensor = LinearStressTensor(faults);
    if (!tensor) return std::nullopt;
    return SolutionOf(method, PrincipalStressOf(*tensor), faults);
  }
  const auto stress = BestFitStress(faults);
  if (!stress) return std::nullopt;
  return SolutionOf(method, *stress, faults);
}

std::optional<PrincipalStress> InvertResample(const StressSolution& full, std::span<const FaultSlip> faults,
                                              std::span<const int> indices) {
  std::map<int, double> drawn;  // fault index and how often it was drawn
  for (const int i : indices) drawn[i] += 1;
  // The distinct faults count here, not the draws: 3, 3, 5, 7, 7 are five draws of only three
  // faults, which is too few.
  if (drawn.size() < MinimumFaults) return std::nullopt;
  if (full.method == InversionMethod::Linear) {
    std::vector<FaultSlip> sample;
    sample.reserve(indices.size());
    // A fault drawn twice enters the linear system twice, which gives it double weight.
    for (const int i : indices) sample.push_back(faults[static_cast<std::size_t>(i)]);
    const auto tensor = LinearStressTensor(sample);
    if (!tensor) return std::nullopt;
    return PrincipalStressOf(*tensor);
  }
  std::vector<FaultSlip> distinct;
  std::vector<double> weights;
  // Here each distinct fault goes in once, with its number of draws as its weight. Both vectors
  // are filled in the same pass, so they stay parallel.
  for (const auto& [i, count] : drawn) distinct.push_back(faults[static_cast<std::size_t>(i)]), weights.push_back(count);
  return ResampledBestFit({distinct, weights}, StressOf(full));
}

}  // namespace kelvane
