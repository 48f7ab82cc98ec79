#include "kinematics/SpaceVector.h"

#include <cmath>
#include <numbers>

namespace kelvane {

SpaceVector LineVector(double trend, double plunge) {
  const double t = trend * std::numbers::pi / 180.0, p = plunge * std::numbers::pi / 180.0;
  return {std::cos(p) * std::sin(t), std::cos(p) * std::cos(t), -std::sin(p)};
}

}  // namespace kelvane
