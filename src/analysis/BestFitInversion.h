#pragma once
// The best-fitting reduced stress tensor: the principal axes and phi that
// minimise the sum over the faults of the squared angle between each slip
// and the driving shear on its plane (Wallace 1951, Bott 1959; the
// criterion of Angelier's direct inversions, e.g. Angelier 1990,
// Geophysical Journal International 103, 363-376).
//
// The angle of each fault is taken signed within its plane (SignedMisfit),
// so the sum of squares is smooth and a Levenberg–Marquardt refinement
// converges where the misfits vanish. The parameters are the rotation of
// the principal axes (three angles) and phi.
//
// Global search: sigma1 on a Fibonacci lattice of 206 directions over the
// hemisphere (about 10 degrees apart), sigma2 every 10 degrees around it
// and phi every 0.1 from 0 to 1, 40,788 tensors in all, ranked by the sum
// of (1 - cos angle), which is quick and orders tensors nearly as the sum
// of squared angles does. The six best tensors that differ from each other
// by more than 20 degrees in an axis or 0.3 in phi are refined, and the
// refined tensor of least misfit wins. Of more than 1,000 faults the search,
// the refinements and the choice use every k-th, 1,000 at most; the winner
// is then refined once more on every fault.

#include <optional>
#include <span>

#include "analysis/ReducedStress.h"

namespace kelvane {

// Sum of squared misfit angles (radians squared) of the stress.
double MisfitCost(const PrincipalStress& stress, std::span<const FaultSlip> faults);

// The global search and its refinements; nothing for fewer than four faults.
std::optional<PrincipalStress> BestFitStress(std::span<const FaultSlip> faults);

// Levenberg–Marquardt from `start` down to the nearest minimum: it stops
// when a step moves the parameters by less than 1e-8 (radians, and phi) or
// lowers the cost by less than 1e-10 of itself, or after 100 steps. Phi
// comes back within [0, 1] with the axes ordered to match.
PrincipalStress RefineStress(const PrincipalStress& start, std::span<const FaultSlip> faults);

}  // namespace kelvane
