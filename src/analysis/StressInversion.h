#pragma once
// Stress from fault-slip data by either method, with each fault's misfit.
// Conventions as in ReducedStress.h: x east, y north, z up; compression
// positive; sigma1 >= sigma2 >= sigma3; phi = (sigma2 - sigma3) / (sigma1 - sigma3).

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "kinematics/FaultAxes.h"

namespace kelvane {

enum class InversionMethod { Linear, BestFit };

// "linear" and "best-fit": the names the converter takes and the reports write.
std::string_view MethodName(InversionMethod method);
std::optional<InversionMethod> MethodNamed(std::string_view name);

// The fewest faults either method solves for.
inline constexpr int MinimumFaults = 4;

struct StressSolution {
  InversionMethod method = InversionMethod::BestFit;
  std::array<SpaceVector, 3> axes;  // sigma1, sigma2, sigma3: unit vectors, lower hemisphere
  double phi = 0;
  std::vector<double> misfits;  // degrees, 0 to 180, one per fault in the order given
  double meanMisfit = 0;        // degrees
};

// Nothing for fewer than MinimumFaults faults, or when the faults cannot
// fix a tensor (every plane alike).
std::optional<StressSolution> InvertStress(std::span<const FaultSlip> faults, InversionMethod method);

// The bootstrap's resamples refine from the full data's solution instead of
// searching again: the same solution type, from a known start.
std::optional<StressSolution> InvertStressFrom(const StressSolution& start, std::span<const FaultSlip> faults);

}  // namespace kelvane
