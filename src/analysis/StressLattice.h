#pragma once
// A lattice of reduced stress tensors over every orientation and shape, the
// start of the global searches: sigma1 on a Fibonacci lattice over the lower
// hemisphere, sigma2 in even steps over half a turn about it, phi in even
// steps from 0 to 1; and the cosine of each fault's misfit at every tensor
// of one orientation, computed together (the driving shear in the principal
// frame is A + phi B, so all phi steps share one rotation of the fault).

#include <span>
#include <vector>

#include "analysis/ReducedStress.h"

namespace kelvane {

struct LatticeSize {
  int directions;   // of sigma1
  int sigma2Steps;  // over half a turn
  int phiSteps;     // from 0 to 1, at most MostPhiSteps
};
inline constexpr int MostPhiSteps = 11;
inline constexpr LatticeSize FullLattice{206, 18, 11};  // about 10 degrees and 0.1 apart: 40,788 tensors
inline constexpr LatticeSize CoarseLattice{52, 9, 5};   // about 20 degrees and 0.25 apart: 2,340 tensors

// The orientations (principal axes as columns), sigma1 direction by
// direction, sigma2 step by step.
std::vector<StressMatrix> LatticeOrientations(const LatticeSize& size);

inline double LatticePhi(const LatticeSize& size, int step) { return step / double(size.phiSteps - 1); }

// cosines[i * phiSteps + k]: the cosine of fault i's misfit under the
// orientation `axes` with phi step k (1 where a plane bears no shear is
// taken as a misfit of 90 degrees: cosine 0).
void OrientationCosines(const StressMatrix& axes, std::span<const FaultSlip> faults, int phiSteps, double* cosines);

}  // namespace kelvane
