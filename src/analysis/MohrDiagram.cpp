/*
 * Rebuilds the reduced tensor from a solution's axes and phi, reads each fault's two stresses from
 * it and derives the circles from phi alone.
 */
#include "analysis/MohrDiagram.h"

#include "analysis/ReducedStress.h"

namespace kelvane {

MohrData MohrOf(const StressSolution& solution, std::span<const FaultSlip> faults) {
  PrincipalStress stress;
  for (int k = 0; k < 3; ++k) stress.axes.col(k) = ToEigen(solution.axes[k]);
  stress.phi = solution.phi;
  const StressMatrix tensor = ReducedTensor(stress);
  MohrData mohr;
  for (const FaultSlip& f : faults) {
    const Eigen::Vector3d n = ToEigen(f.normal);
    mohr.points.push_back({n.dot(tensor * n), DrivingShear(tensor, n).norm()});
  }
  const double phi = solution.phi;
  // Half the sum and half the difference of two principal stresses: phi = 0.4 gives (0.7, 0.3) and
  // (0.2, 0.2).
  mohr.circles = {MohrCircle{0.5, 0.5}, MohrCircle{(1 + phi) / 2, (1 - phi) / 2}, MohrCircle{phi / 2, phi / 2}};
  return mohr;
}

}  // namespace kelvane
