// The remembered sine and cosine give the C library's bits for every
// argument, whether computed, remembered, or pushed out by another argument
// of the same place.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "conversion/Numeric.h"
#include "conversion/SineCosine.h"

namespace kelvane {
namespace {

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

template <typename Real>
void ExpectLibraryBits(Real radians) {
  const SineCosine<Real> found = SinCos(radians);
  const Real sine = std::sin(radians), cosine = std::cos(radians);
  EXPECT_TRUE(SameBits(found.sine, sine)) << static_cast<double>(radians);
  EXPECT_TRUE(SameBits(found.cosine, cosine)) << static_cast<double>(radians);
}

TEST(SinCos, GivesTheLibrarysBitsForEveryArgument) {
  std::vector<long double> arguments = {0.0L, -0.0L, Rad(90), Rad(-90), Rad(180), Rad(360), Rad(1e6), 1e4000L,
                                        std::numeric_limits<long double>::infinity(),
                                        std::numeric_limits<long double>::quiet_NaN(),
                                        std::numeric_limits<long double>::denorm_min()};
  // Far more arguments than places, so that most are pushed out and computed again.
  for (int tenths = -3600; tenths <= 7200; ++tenths) arguments.push_back(Rad(static_cast<float>(tenths / 10.0L)));
  for (int pass = 0; pass < 2; ++pass) {
    for (const long double radians : arguments) {
      ExpectLibraryBits(radians);
      ExpectLibraryBits(static_cast<double>(radians));
    }
  }
}

}  // namespace
}  // namespace kelvane
