#pragma once
// Michael's (1984) linear stress inversion: the fast least-squares estimate.
//
// Michael, A. J. (1984). Determination of stress from slip data: faults and
// folds. Journal of Geophysical Research 89 (B13), 11517-11526.
//
// Assumptions: the tensor is trace-free (the isotropic part does not change
// shear directions) and the driving shear (ReducedStress.h) has the same
// magnitude, 1, on every fault. Then each fault gives three equations
// linear in the five unknowns x = (s11, s12, s13, s22, s23), s33 = -s11 - s22:
//
//   (n . S n) n - S n = u            (n normal into the hanging wall, u slip)
//
// stacked into A x = b (3N rows, b the slips) and solved in the least-squares
// sense, x = (A^T A)^-1 A^T b, here by a complete orthogonal decomposition
// of A (the same solution, better conditioned). Where A has not full rank
// (every plane alike, or planes sharing a strike) the decomposition gives
// the least-squares solution of least norm, and what the faults leave free
// is judged by StressDeterminacy. The principal axes and phi are those of S.

#include <optional>
#include <span>

#include "analysis/ReducedStress.h"

namespace kelvane {

// The tensor S; nothing for fewer than three faults or when the solution is
// zero (no trace-free tensor drives a shear that fits).
std::optional<StressMatrix> LinearStressTensor(std::span<const FaultSlip> faults);

// Row block of A for one fault: column k is the driving shear of the basis
// tensor k (diag(1, 0, -1), the symmetric unit tensors of 12 and 13,
// diag(0, 1, -1), the unit tensor of 23).
Eigen::Matrix<double, 3, 5> LinearRows(const FaultSlip& fault);

}  // namespace kelvane
