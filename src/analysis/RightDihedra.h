#pragma once
// The right dihedra (Angelier and Mechler 1977, Bull. Soc. géol. France
// (7) 19, 1309-1318): a fault's plane and its auxiliary plane (normal to
// the slip) cut the sphere into four quarters, two compressional, which
// hold the P axis, and two extensional. sigma1 lies in the compressional
// quarters of every fault that one stress moved, sigma3 in the extensional
// ones. For every direction d of the net, the percentage of faults for
// which d is compressional: (d . n)(d . u) < 0, with n the normal into the
// hanging wall and u its slip. Contours at 0, 25, 50, 75 and 100 %; the
// directions of greatest and least compatibility, the axial means of the
// nodes at the largest and at the smallest percentage, estimate sigma1 and
// sigma3. A first look that needs no inversion, and no Phi.

#include <array>
#include <span>
#include <vector>

#include "analysis/Density.h"
#include "kinematics/FaultAxes.h"

namespace kelvane {

inline constexpr std::array<int, 5> DihedraLevels{0, 25, 50, 75, 100};  // percent

struct RightDihedra {
  DensityGrid grid;  // percent, on the net's grid (Density.h)
  SpaceVector sigma1, sigma3;  // lower hemisphere
  std::array<std::vector<PlotPath>, 5> contours;  // at DihedraLevels
};

// Empty (grid nodes 0) without faults.
RightDihedra RightDihedraOf(std::span<const FaultSlip> faults, ProjectionKind projection, int nodes = DensityNodes);

// The percentage at one direction.
double CompressionalPercent(std::span<const FaultSlip> faults, const SpaceVector& direction);

}  // namespace kelvane
