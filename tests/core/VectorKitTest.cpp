/*
 * Checks the single-precision vector, rotation and line-orientation helpers against known results.
 * Values that come out exact in float are compared with EXPECT_EQ, while rounded ones go through
 * ulp or small absolute tolerances. The later tests follow a line from trend and plunge to a
 * vector, then to spherical angles and back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FloatExpectations.h"
#include "conversion/VectorKit.h"

namespace kelvane {
namespace {

struct Expected3 {
  double x, y, z;
};

// Components computed through a sine or cosine: within two ulp each.
void ExpectVector(const TVector& v, const Expected3& e) {
  SCOPED_TRACE(testing::Message() << "(" << v.x << ", " << v.y << ", " << v.z << ")");
  ExpectWithinUlps(v.x, e.x);
  ExpectWithinUlps(v.y, e.y);
  ExpectWithinUlps(v.z, e.z);
}

// EXPECT_EQ accepts -0 as 0 but fails on NaN, so a division by a zero length would show up here.
void ExpectZero(const TVector& v) {
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.y, 0.0f);
  EXPECT_EQ(v.z, 0.0f);
}

TEST(VectorKit, DotSumsTheProducts) {
  EXPECT_EQ(Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
  EXPECT_EQ(Dot({1, 0, 0}, {0, 1, 0}), 0.0f);
}

TEST(VectorKit, NormalizeGivesUnitLengthOrZero) {
  ExpectVector(Normalize({3, 4, 0}), {0.6, 0.8, 0});
  ExpectVector(Normalize({0, 0, -2}), {0, 0, -1});
  ExpectZero(Normalize({1e-9f, 0, 0}));
  ExpectZero(Normalize({0, 0, 0}));
}

TEST(VectorKit, ProjectOntoPlaneKeepsThePartInThePlane) {
  ExpectZero(ProjectOntoPlane({0, 0, -1}, {0, 0, 1}));
  // The normal has length 2 on purpose: using it without scaling to unit length would give (1, 0,
  // 3).
  ExpectVector(ProjectOntoPlane({1, 0, -1}, {0, 0, 2}), {1, 0, 0});
  // A normal too short to have a direction leaves the vector as it is.
  ExpectVector(ProjectOntoPlane({1, 2, 3}, {1e-9f, 0, 0}), {1, 2, 3});
}

TEST(VectorKit, RotationMatrixTurnsTiltsAndTurns) {
  const TMatrix m = RotationMatrix(30, 90, -30);
  const double expected[9] = {0.4330127, -0.75, 0.5, 0.8660254, 0.5, 0, -0.25, 0.4330127, 0.8660254};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    // An ulp shrinks with the value, so a zero reference needs an absolute bound instead.
    if (expected[i] == 0) {
      // cos(rad 90) is not exactly zero.
      EXPECT_LT(std::fabs(m.m[i]), 1e-19f);
    } else {
      ExpectWithinUlps(m.m[i], expected[i]);
    }
  }
  // Multiplying by the x axis picks out the first column, elements 0, 3 and 6.
  ExpectVector(MatrixTimesVector(m, {1, 0, 0}), {0.4330127, 0.8660254, -0.25});
}

TEST(VectorKit, MatrixTimesVectorMultipliesRowByRow) {
  const TMatrix m{{1, 2, 3, 4, 5, 6, 7, 8, 9}};
  // Row by row the first component is 1 - 3 = -2; reading the array by columns would give 1 - 7 =
  // -6.
  const TVector v = MatrixTimesVector(m, {1, 0, -1});
  EXPECT_EQ(v.x, -2.0f);
  EXPECT_EQ(v.y, -2.0f);
  EXPECT_EQ(v.z, -2.0f);
}

TEST(VectorKit, TrendPlungeToVector) {
  struct Case {
    float trend, plunge;
    Expected3 vector;
  };
  // The single-precision radian of 90 degrees leaves -4.37e-8 where 0 is exact.
  const Case cases[] = {{30, 20, {0.4698463, 0.8137977, -0.3420201}},
                        {0, 0, {-4.371138828673793e-08, 1, -4.371138828673793e-08}},
                        {90, 0, {1, 0, -4.371138828673793e-08}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trend << "/" << c.plunge);
    ExpectVector(TrendPlungeToVector(c.trend, c.plunge), c.vector);
  }
  const TVector down = TrendPlungeToVector(0, 90);
  EXPECT_NEAR(down.x, 0, 1e-7);
  EXPECT_NEAR(down.y, 0, 1e-7);
  EXPECT_NEAR(down.z, -1, 1e-7);
}

TEST(VectorKit, SphericalAnglesOfALine) {
  const TSpherical s = ToSphericalAngles(30, 20);
  // Theta is measured from straight up, 90 + 20, and Phi counterclockwise from east, 90 - 30.
  EXPECT_EQ(s.Theta, 110.0f);
  EXPECT_EQ(s.Phi, 60.0f);
}

TEST(VectorKit, RoundTripThroughTheVector) {
  const TSpherical s = VectorToSpherical(TrendPlungeToVector(30, 20));
  ExpectWithinUlps(s.Theta, 110);
  // The float just above 60: the trip through the vector costs one rounding step, which 90 - Phi
  // carries into the trend.
  ExpectWithinUlps(s.Phi, 60.0000038);
  const SingleTrendPlunge line = SphericalToTrendPlunge(s);
  ExpectWithinUlps(line.trend, 29.9999962);
  ExpectWithinUlps(line.plunge, 20);
}

TEST(VectorKit, RotatedLineToTrendAndPlunge) {
  const SingleTrendPlunge line = SphericalToTrendPlunge(VectorToSpherical({0.4330127f, 0.8660254f, -0.25f}));
  ExpectWithinUlps(line.trend, 26.565052);
  ExpectWithinUlps(line.plunge, 14.477509);
}

TEST(VectorKit, ZeroVectorHasNoDirection) {
  const TSpherical s = VectorToSpherical({0, 0, 0});
  EXPECT_EQ(s.Theta, -1.0f);
  EXPECT_EQ(s.Phi, -1.0f);
  // The -1 markers are converted like real angles, 90 - (-1) and -1 - 90, so a caller must detect
  // a zero vector itself; 91 alone looks like a valid trend.
  const SingleTrendPlunge line = SphericalToTrendPlunge(s);
  EXPECT_EQ(line.trend, 91.0f);
  EXPECT_EQ(line.plunge, -91.0f);
}

TEST(VectorKit, VectorLengthIsWhatNormalizeTests) {
  EXPECT_EQ(VectorLength({3, 4, 0}), 5.0f);
  EXPECT_EQ(VectorLength({0, 0, 0}), 0.0f);
}

}  // namespace
}  // namespace kelvane
