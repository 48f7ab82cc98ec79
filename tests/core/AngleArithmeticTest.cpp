/*
 * Pins the exact results of the angle helpers that reduce, round, write and compare angles.
 * Results are compared as exact floats or strings, because a change of precision in an
 * intermediate step already alters them; only the table of angles between azimuths allows a few
 * ulps. The expected texts rest on the same rounding of halves to even as the rounded numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FloatExpectations.h"
#include "conversion/AngleArithmetic.h"

namespace kelvane {
namespace {

// The way callers reduce an angle: x + 720 rounded to single, modulus 360.
float Reduced(float x) { return WrapAngle(static_cast<float>(x + 720.0L), 360.0f); }

TEST(WrapAngle, ReducesCallerSumsIntoOneTurn) {
  struct Case {
    float x;
    float expected;
  };
  // The sum near 1440 keeps only its own resolution, so tiny angles move.
  const Case cases[] = {{-30.0f, 330.0f},          {370.0f, 10.0f},  {360.0f, 0.0f},
                        {0.001f, 0.0009765625f},   {-0.001f, 359.9990234375f},
                        {359.99999f, 0.0f},        {-1440.0f, 0.0f}, {-1441.0f, -1.0f},
                        {720.5f, 0.5f},            {0.0f, 0.0f}};
  // Near 720 a float moves in steps of 2^-14, so 0.001 becomes 16 steps, 0.0009765625. The literal
  // 359.99999f is already 360 as a float, hence 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(Reduced(c.x), c.expected);
  }
}

TEST(WrapAngle, ReducesAnglesPassedAsTheyAre) {
  EXPECT_EQ(WrapAngle(90.0f, 360.0f), 90.0f);
  EXPECT_EQ(WrapAngle(-90.0f, 360.0f), 270.0f);
  // The result fits one modulus added before the remainder: -780 + 360 = -420, which leaves -60. A
  // result can therefore be negative, and callers add 720 first to keep usual angles out of that
  // range.
  EXPECT_EQ(WrapAngle(-780.0f, 360.0f), -60.0f);
  EXPECT_EQ(WrapAngle(360.0f, 360.0f), 0.0f);
}

TEST(WrapAngle, KeepsTheExactRemainderOfHugeValues) {
  // 1e30 as a float is 1000000015047466219876688855040, which is 120 mod 360;
  // a truncation to 64 bits would lose it.
  EXPECT_EQ(WrapAngle(1e30f, 360.0f), 120.0f);
  // Adding 360 to a number of this size changes nothing, so the remainder keeps its minus sign.
  EXPECT_EQ(WrapAngle(-1e30f, 360.0f), -120.0f);
  EXPECT_EQ(WrapAngle(3e19f, 360.0f), 232.0f);
}

TEST(RoundToDigits, RoundsHalvesToEven) {
  struct Case {
    float x;
    int digits;
    float expected;
  };
  const Case cases[] = {{2.5f, 0, 2.0f},     {3.5f, 0, 4.0f},      {-2.5f, 0, -2.0f},  {0.25f, 1, 0.2f},
                        {0.75f, 1, 0.8f},    {0.35f, 1, 0.3f},     {359.5f, 0, 360.0f}, {359.96f, 1, 360.0f},
                        {44.5f, 0, 44.0f},   {45.5f, 0, 46.0f},    {26.565052f, 1, 26.6f}};
  // 0.35f lies just below 0.35. Its product with 10 must stay wider than a float: rounded to
  // single it would be 3.5, go to the even 4 and give 0.4.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " with " << c.digits);
    EXPECT_EQ(RoundToDigits(c.x, c.digits), c.expected);
  }
}

TEST(RoundToDigits, GivesPositiveZero) {
  const float rounded = RoundToDigits(-0.04f, 1);
  EXPECT_EQ(rounded, 0.0f);
  // -0.0f equals 0.0f, so only the sign bit can tell them apart.
  EXPECT_FALSE(std::signbit(rounded));
}

TEST(RoundToDigits, LeavesValuesWithoutA64BitProductUnchanged) {
  EXPECT_EQ(RoundToDigits(1e30f, 1), 1e30f);
  EXPECT_EQ(RoundToDigits(-1e30f, 0), -1e30f);
  EXPECT_EQ(RoundToDigits(1e18f, 1), 1e18f);  // 1e19 is above 2^63
}

TEST(AngleText, WorkedExamples) {
  struct Case {
    float x;
    int digits;
    const char* text;
  };
  const Case cases[] = {{26.565052f, 1, "26.6"},     {26.565052f, 0, "27"},   {359.96f, 1, "360.0"},
                        {359.6f, 0, "360"},          {-0.04f, 1, "0.0"},      {-0.05f, 1, "-0.1"},
                        {2.5f, 0, "2"},              {0.25f, 1, "0.2"},       {90.0f, 1, "90.0"},
                        {0.0f, 0, "0"},              {0.7f, 1, "0.7"},        {-30.0f, 1, "-30.0"},
                        {1234567.0f, 1, "1.23457E6"}, {2000000.0f, 0, "2E6"}, {-2000000.0f, 1, "-2E6"},
                        {123456.7f, 1, "123457.0"},  {99999.94f, 1, "99999.9"},
                        {999999.5f, 1, "1E6"},       {1e30f, 1, "1E30"},      {-1e30f, 0, "-1E30"}};
  // Six significant digits are kept, so 123456.7 becomes 123457 and still gets its ".0". From a
  // million up the exponent form is used without padding: 999999.5 rounds to 1E6.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AngleText(c.x, c.digits, '.'), c.text);
  }
}

TEST(AngleText, WritesTheRegionalDecimalSeparator) {
  EXPECT_EQ(AngleText(26.565052f, 1, ','), "26,6");
  EXPECT_EQ(AngleText(1234567.0f, 1, ','), "1,23457E6");
  EXPECT_EQ(AngleText(26.565052f, 0, ','), "27");
}

TEST(AngleBetweenAzimuths, GivesTheUnsignedAngle) {
  struct Case {
    float a, b;
    double expected;
  };
  // 350 and 10 show the limited resolution of a single-precision cosine.
  const Case cases[] = {{10, 100, 90}, {0, 180, 180}, {30, 30, 0}, {350, 10, 20.0000114}, {-10, 90, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
    ExpectWithinUlps(AngleBetweenAzimuths(c.a, c.b), c.expected);
    ExpectWithinUlps(AngleBetweenAzimuths(c.b, c.a), c.expected);
  }
}

// acos gives NaN above 1, so such a cosine has to be limited before the angle is taken.
TEST(AngleBetweenAzimuths, CosineJustAboveOneGivesZero) {
  // The rounded unit vector of 25 has a dot product of 1.00000012 with itself.
  EXPECT_EQ(AngleBetweenAzimuths(25.0f, 25.0f), 0.0f);
}

}  // namespace
}  // namespace kelvane
