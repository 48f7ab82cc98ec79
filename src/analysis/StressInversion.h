#pragma once
// Stress from fault-slip data by either method, with each fault's misfit.
// Conventions as in ReducedStress.h: x east, y north, z up; compression
// positive; sigma1 >= sigma2 >= sigma3; phi = (sigma2 - sigma3) / (sigma1 - sigma3).

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "analysis/StressDeterminacy.h"
#include "kinematics/FaultAxes.h"

namespace kelvane {

enum class InversionMethod { Linear, BestFit };

// "linear" and "best-fit": the names the converter takes and the reports write.
std::string_view MethodName(InversionMethod method);
std::optional<InversionMethod> MethodNamed(std::string_view name);

// What each method minimises, in words for the reports.
std::string_view CriterionOf(InversionMethod method);

// The fewest faults either method solves for.
inline constexpr int MinimumFaults = 4;

struct StressSolution {
  InversionMethod method = InversionMethod::BestFit;
  std::array<SpaceVector, 3> axes;  // sigma1, sigma2, sigma3: unit vectors, lower hemisphere
  double phi = 0;
  std::vector<double> misfits;  // degrees, 0 to 180, one per fault in the order given
  double meanMisfit = 0;        // degrees
  double rmsMisfit = 0;         // degrees: the root of the mean squared misfit, what the best fit minimises
  StressDeterminacy determined;
};

// Nothing for fewer than MinimumFaults faults, or when no tensor drives any
// shear that fits (the linear system's least-squares solution is zero).
// Where the faults leave part of the stress free, the solution is one of
// those that fit equally well, and `determined` says what is fixed.
std::optional<StressSolution> InvertStress(std::span<const FaultSlip> faults, InversionMethod method);

// The solution that `stress` gives the faults: its axes, misfits and what they determine.
StressSolution SolutionOf(InversionMethod method, const PrincipalStress& stress, std::span<const FaultSlip> faults);

// The stress of the solution as the inversions handle it.
PrincipalStress StressOf(const StressSolution& solution);

// One bootstrap resample of `faults` (the indices drawn) inverted by the
// method of `full`, the full data's solution: the linear method solves
// again; the best fit searches afresh on a coarse lattice and refines from
// its best tensors and from `full`. Nothing when fewer than MinimumFaults
// distinct faults were drawn or no tensor fits.
std::optional<PrincipalStress> InvertResample(const StressSolution& full, std::span<const FaultSlip> faults,
                                              std::span<const int> indices);

}  // namespace kelvane
