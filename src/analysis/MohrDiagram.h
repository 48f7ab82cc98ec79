#pragma once
// The Mohr diagram of a stress solution: the normal and shear stress on
// each fault plane for the reduced tensor sigma1 = 1, sigma2 = phi,
// sigma3 = 0 (compression positive), and the three circles, on whose
// boundaries and between which every plane's point lies.

#include <array>
#include <span>
#include <vector>

#include "analysis/StressInversion.h"

namespace kelvane {

struct MohrPoint {
  double normal = 0;  // n . sigma n, 0 to 1
  double shear = 0;   // |sigma n - (n . sigma n) n|, 0 to 0.5
};

struct MohrCircle {
  double centre = 0, radius = 0;
};

struct MohrData {
  std::vector<MohrPoint> points;  // one per fault, in the order given
  // Between sigma1 and sigma3 (the outer circle), sigma1 and sigma2, sigma2 and sigma3.
  std::array<MohrCircle, 3> circles;
};

MohrData MohrOf(const StressSolution& solution, std::span<const FaultSlip> faults);

}  // namespace kelvane
