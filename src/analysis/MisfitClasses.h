#pragma once
// How the figures colour a fault by its misfit angle: four classes, from
// green (the slip agrees with the stress within 10 degrees) to red (30
// degrees or more: a fault that does not fit, or a mistyped record).

#include <array>
#include <cstdint>

namespace kelvane {

inline constexpr std::array<double, 3> MisfitClassLimits{10, 20, 30};  // degrees
inline constexpr std::array<std::uint32_t, 4> MisfitClassColours{0x2E7D32, 0xF9A825, 0xEF6C00, 0xC62828};

// 0 below 10 degrees, 1 below 20, 2 below 30, 3 from 30 on.
inline int MisfitClass(double misfitDegrees) {
  int k = 0;
  while (k < 3 && misfitDegrees >= MisfitClassLimits[static_cast<std::size_t>(k)]) ++k;
  return k;
}

}  // namespace kelvane
