#pragma once
// What the faults determine of a stress, judged from how the misfits
// respond to changes of it at the solution (the problem's conditioning).
//
// J is the Jacobian of the N misfit angles (radians) with respect to turns
// of the principal axes about sigma1, sigma2 and sigma3 and to phi, its
// columns scaled so that a unit step is a turn of 30 degrees or a change of
// phi by 0.5, and H = J^T J / N. Along an eigenvector v of H with
// eigenvalue l, such a step changes the misfits by sqrt(l) radians (root
// mean square, to first order). A direction with sqrt(l) below 1 degree is
// flat: the data cannot tell apart stresses 30 degrees (or 0.5 in phi)
// apart along it, since no compass reads a slip to better than a degree.
// Then:
// - sigma1 is not determined where some unit vector of the flat directions
//   turns about sigma2 and sigma3 by a share of at least 0.5 (its component
//   there has length 0.5 or more): those turns move sigma1; likewise sigma2
//   (turns about sigma1 and sigma3) and sigma3 (about sigma1 and sigma2);
// - phi is not determined where a flat direction moves phi by that share;
// - the three principal directions, as lines, are determined where no flat
//   direction turns the axes by that share;
// - where phi is not determined, nor is which direction is sigma1, sigma2
//   or sigma3 (phi could pass 0 or 1, where two axes swap names), so no
//   axis is determined as a named axis.
// At phi = 0 the turns about sigma1 change nothing (sigma2 = sigma3), so
// sigma2 and sigma3 are not determined; at phi = 1, sigma1 and sigma2.

#include <array>
#include <string>

#include "analysis/BestFitInversion.h"

namespace kelvane {

struct StressDeterminacy {
  std::array<bool, 3> axes{true, true, true};  // sigma1, sigma2, sigma3
  bool phi = true;
  bool directions = true;  // the principal directions as lines, whatever their order

  bool All() const { return axes[0] && axes[1] && axes[2] && phi; }
  bool Nothing() const { return !axes[0] && !axes[1] && !axes[2] && !phi && !directions; }
  // "sigma2, sigma3 and phi are not determined" in the names given
  // (sigma as "sigma" or Greek); "" when all are.
  std::string Undetermined(const std::array<std::string, 4>& names) const;
};

StressDeterminacy DeterminacyOf(const PrincipalStress& stress, const WeightedFaults& faults);

}  // namespace kelvane
