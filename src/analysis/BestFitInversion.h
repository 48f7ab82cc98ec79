#pragma once
// The best-fitting reduced stress tensor: the principal axes and phi that
// minimise the sum over the faults of the squared angle between each slip
// and the driving shear on its plane (Wallace 1951, Bott 1959; the
// criterion of Angelier's direct inversions, e.g. Angelier 1990,
// Geophysical Journal International 103, 363-376).
//
// The angle of each fault is taken signed within its plane (SignedMisfit),
// so the sum of squares is smooth wherever no misfit is 180 degrees, and a
// Levenberg–Marquardt refinement with the exact derivatives converges where
// the misfits vanish. The parameters are the rotation of the principal axes
// (three angles about the axes themselves) and phi.
//
// Noisy data have many local minima, so the minimum is searched in four
// stages:
// 1. a lattice over all tensors: sigma1 on a Fibonacci lattice of 206
//    directions over the hemisphere (about 10 degrees apart), sigma2 every
//    10 degrees around it and phi every 0.1 from 0 to 1, 40,788 tensors,
//    ranked by the sum of (1 - cos angle), which is quick and orders
//    tensors nearly as the sum of squared angles does;
// 2. around each of the 24 best tensors that differ from each other by
//    more than 10 degrees in an axis or 0.15 in phi, a finer lattice (turns
//    of -5, 0 and 5 degrees about each axis, phi -0.05, 0 and +0.05)
//    ranked by the criterion itself;
// 3. a refinement from the best point of each;
// 4. a check that the best refined tensor is a minimum: the criterion at
//    turns of 1, 4 and 12 degrees about each axis either way and at phi
//    moved by 0.02, 0.08 and 0.25; where one is lower the refinement starts
//    again from there.
// Of more than 1,000 faults the stages use every k-th, 1,000 at most; the
// winner is then refined and checked once more on every fault.
//
// A bootstrap resample searches afresh on a coarser lattice (sigma1 every
// 20 degrees, 52 directions; sigma2 every 20 degrees; phi every 0.25), and
// refines its 4 best distinct tensors and the full data's solution.

#include <optional>
#include <span>
#include <vector>

#include "analysis/ReducedStress.h"

namespace kelvane {

// Faults with a weight each: a bootstrap resample's faults once, each with
// the number of times it was drawn. No weights means a weight of 1 each.
struct WeightedFaults {
  std::span<const FaultSlip> faults;
  std::span<const double> weights;
  double WeightOf(std::size_t i) const { return weights.empty() ? 1.0 : weights[i]; }
};

// Sum of the weighted squared misfit angles (radians squared) of the stress.
double MisfitCost(const PrincipalStress& stress, const WeightedFaults& faults);

// The whole search; nothing for fewer than four faults.
std::optional<PrincipalStress> BestFitStress(std::span<const FaultSlip> faults);

// The search of a bootstrap resample: the coarse lattice, and `start` (the
// full data's solution) among the starts refined.
PrincipalStress ResampledBestFit(const WeightedFaults& faults, const PrincipalStress& start);

// Levenberg–Marquardt from `start` down to the nearest minimum: it stops
// where the gradient vanishes (below 1e-12 of the cost and 1e-14 absolute),
// when no damped step lowers the cost, or after 200 steps. Phi comes back
// within [0, 1] with the axes ordered to match.
PrincipalStress RefineStress(const PrincipalStress& start, const WeightedFaults& faults);

// The Jacobian of the faults' signed misfits (radians, each times the
// square root of its weight) with respect to the parameters: turns (radians)
// about sigma1, sigma2 and sigma3, and phi. One row per fault.
Eigen::MatrixX4d MisfitJacobian(const PrincipalStress& stress, const WeightedFaults& faults);

}  // namespace kelvane
