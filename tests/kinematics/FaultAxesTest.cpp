#include <gtest/gtest.h>

#include <string>

#include "kinematics/FaultAxes.h"

namespace kelvane {
namespace {

struct AxesCase {
  double dipDirection, dip, trend, plunge;
  std::string sense;
  TrendPlunge p, t;
};

void ExpectLine(const SpaceVector& actual, TrendPlunge expected, const char* name) {
  const TrendPlunge line = LineOf(actual);
  EXPECT_NEAR(line.trend, expected.trend, 1e-9) << name;
  EXPECT_NEAR(line.plunge, expected.plunge, 1e-9) << name;
}

TEST(FaultAxes, HoldTheCheckedValues) {
  const AxesCase cases[] = {
      {90, 60, 90, 60, "N", {270, 75}, {90, 15}},
      {90, 60, 90, 60, "R", {90, 15}, {270, 75}},  // reverse swaps P and T
      {90, 90, 0, 0, "D", {225, 0}, {315, 0}},
      {90, 90, 0, 0, "S", {315, 0}, {225, 0}},
      {0, 30, 0, 30, "N", {0, 75}, {180, 15}},  // a gentle normal fault: T plunges away from the dip
      // Overturned past the vertical: 090/120 is the plane 270/60, whose hanging wall is the upper block.
      {90, 120, 270, 60, "N", {90, 75}, {270, 15}},
      {90, 120, 270, 60, "R", {270, 15}, {90, 75}},
  };
  for (const AxesCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dipDirection << "/" << c.dip << " " << c.trend << "/" << c.plunge << " " << c.sense);
    const auto fault = FaultSlipOf({c.dipDirection, c.dip}, c.trend, c.plunge, c.sense);
    ASSERT_TRUE(fault.has_value());
    const FaultAxes axes = AxesOf(*fault);
    ExpectLine(axes.p, c.p, "P");
    ExpectLine(axes.t, c.t, "T");
  }
}

TEST(FaultAxes, AreOrthogonalAndAt45DegreesFromThePlane) {
  const AxesCase cases[] = {
      {90, 60, 26.5651, 37.7612, "N", {}, {}}, {200, 35, 200, 35, "R", {}, {}}, {311, 72, 41, 0, "S", {}, {}},
      {17, 5, 17, 5, "N", {}, {}},  // a gently dipping plane
  };
  for (const AxesCase& c : cases) {
    SCOPED_TRACE(c.dipDirection);
    const auto fault = FaultSlipOf({c.dipDirection, c.dip}, c.trend, c.plunge, c.sense);
    ASSERT_TRUE(fault.has_value());
    const FaultAxes a = AxesOf(*fault);
    EXPECT_NEAR(Dot(a.p, a.t), 0, 1e-12);
    EXPECT_NEAR(Dot(a.p, a.b), 0, 1e-12);
    EXPECT_NEAR(Length(a.b), 1, 1e-12);
    EXPECT_NEAR(AngleBetweenLines(a.p, fault->normal), 45, 1e-9);
    EXPECT_NEAR(AngleBetweenLines(a.t, fault->normal), 45, 1e-9);
    EXPECT_NEAR(AngleBetweenLines(a.b, fault->slip), 90, 1e-9);  // B lies in the plane, across the slip
  }
}

TEST(FaultSlip, PointsTheNormalIntoTheHangingWallAndTurnsTheStriaeIntoThePlane) {
  // 090/60 with striae 090/55, 5 degrees off the plane: the slip is the down-dip line.
  const auto fault = FaultSlipOf({90, 60}, 90, 55, "N");
  ASSERT_TRUE(fault.has_value());
  EXPECT_NEAR(Dot(fault->normal, LineVector(90, -30)), 1, 1e-12);  // up and toward the dip direction
  EXPECT_NEAR(Dot(fault->slip, LineVector(90, 60)), 1, 1e-12);
  EXPECT_NEAR(Dot(fault->slip, fault->normal), 0, 1e-12);
}

TEST(FaultSlip, IsNothingWhereTheSlipHasNoDirectionInThePlane) {
  EXPECT_FALSE(FaultSlipOf({90, 60}, 270, 30, "N"));      // the pole itself
  EXPECT_FALSE(FaultSlipOf({90, 60}, 90, 60, "D"));       // dip slip called dextral
  EXPECT_FALSE(FaultSlipOf({90, 60}, 90, 60, "X"));
  EXPECT_TRUE(FaultSlipOf({30, 0}, 30, 0, "N"));          // a horizontal plane: the upper block moves toward its dip direction
  EXPECT_FALSE(FaultSlipOf({120, 0}, 30, 0, "N"));        // ... which these striae do not name
}

}  // namespace
}  // namespace kelvane
