#pragma once
// Assertions for single-precision results: exact where the arithmetic is
// exact, within a few units in the last place where a sine, cosine or arc
// tangent decides the last bit, and within a stated tolerance where the
// expected value is only known to a few decimals.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kelvane {

// Units in the last place between two finite floats of the same sign (or zeros).
inline std::int64_t UlpDistance(float a, float b) {
  auto ordered = [](float f) {
    std::int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits < 0 ? std::int64_t{INT32_MIN} - bits : std::int64_t{bits};
  };
  return std::llabs(ordered(a) - ordered(b));
}

// A transcendental result: the float nearest to `expected`, give or take two ulp.
inline void ExpectWithinUlps(float actual, double expected, std::int64_t ulps = 2) {
  EXPECT_LE(UlpDistance(actual, static_cast<float>(expected)), ulps) << "actual " << actual << ", expected " << expected;
}

}  // namespace kelvane
