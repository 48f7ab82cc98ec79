#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "kinematics/FaultAxes.h"
#include "kinematics/Rake.h"

namespace kelvane {
namespace {

constexpr double Undefined = 999;

struct Case {
  double dipDirection, dip, trend, plunge;
  std::string sense;
  double rake;  // or Undefined
  double tolerance;
};

void ExpectRake(const Case& c) {
  SCOPED_TRACE(testing::Message() << "plane " << c.dipDirection << "/" << c.dip << " striae " << c.trend << "/"
                                  << c.plunge << " sense " << c.sense);
  const std::optional<double> rake = Rake({c.dipDirection, c.dip}, c.trend, c.plunge, c.sense);
  if (c.rake == Undefined) {
    EXPECT_FALSE(rake.has_value()) << *rake;
  } else {
    ASSERT_TRUE(rake.has_value());
    EXPECT_NEAR(*rake, c.rake, c.tolerance);
  }
}

// The checked values of the exchange formats' rake convention; theirs are
// rounded to two decimals.
TEST(Rake, GivesTheCheckedValues) {
  const Case cases[] = {
      {120, 60, 110, 58, "N", -84.72, 0.005},   {120, 60, 130.9, 58.9, "R", 84.39, 0.005},
      {90, 80, 1.75, 9.85, "D", 170.00, 0.005}, {90, 80, 1.75, 9.85, "S", -10.00, 0.005},
      {200, 35, 200, 35, "N", -90, 1e-9},       {200, 35, 200, 35, "R", 90, 1e-9},
  };
  for (const Case& c : cases) ExpectRake(c);
}

TEST(Rake, FollowsTheSenseWhicheverEndOfTheLineIsWritten) {
  const Case cases[] = {
      {90, 60, 0, 0, "S", 0, 1e-9},                                           // pure left-lateral
      {90, 60, 180, 0, "S", 0, 1e-9},                                         // the same line from its other end
      {90, 60, 0, 0, "D", 180, 1e-9},                                         // pure right-lateral: +180, never -180
      {90, 60, 180, 0, "D", 180, 1e-9},  {90, 60, 270, -60, "N", -90, 1e-9},  // the dip line written upward
      {90, 60, 270, -60, "R", 90, 1e-9}, {120, 60, 110, 58, "Normal", -84.72, 0.005},  // the sense by its first letter
  };
  for (const Case& c : cases) ExpectRake(c);
}

TEST(Rake, IsUndefinedWhereTheSenseNamesNoEndOfTheStriae) {
  const Case cases[] = {
      {90, 60, 0, 0, "N", Undefined, 0},                                         // strike slip called normal
      {90, 60, 180, 0, "R", Undefined, 0},                                       // ... or reverse
      {90, 60, 90, 60, "D", Undefined, 0},                                       // dip slip called dextral
      {90, 60, 90, 60, "S", Undefined, 0}, {90, 60, 90, 60, "X", Undefined, 0},  // no sense
      {90, 60, 90, 60, "", Undefined, 0},
  };
  for (const Case& c : cases) ExpectRake(c);
}

// The slip that a rake gives in the upright plane: cos(rake) along the
// seismological strike plus sin(rake) up the dip line (on a plane of dip 0:
// away from the dip direction).
SpaceVector SlipOfRake(const PlaneAttitude& plane, double rake) {
  const PlaneAttitude upright = UprightPlane(plane.dipDirection, plane.dip);
  const double r = rake * std::numbers::pi / 180;
  return std::cos(r) * LineVector(upright.dipDirection - 90, 0) - std::sin(r) * LineVector(upright.dipDirection, upright.dip);
}

// One rule at every dip. The striae are one family of lines: in each plane
// of dip direction 090, the line at rake -150 (its other end at +30), which
// is 150/00 on the plane of dip 0. Each line is tried from both its ends.
// Up to 90 the rakes stay; past 90 the plane is overturned, the same as
// 270/89.9, whose hanging wall is the west block: measured from its strike
// (180) the line is at rake -30 (its other end at 150).
TEST(SlipRule, IsContinuousInTheDip) {
  struct Row {
    double dip, trend, plunge;  // the striae to six decimals
    double n, r, d, s;          // the rake of each sense
  };
  const Row rows[] = {
      {0, 150, 0, -150, 30, -150, 30},
      {0.1, 150.000038, 0.05, -150, 30, -150, 30},
      {89.9, 179.942265, 29.99995, -150, 30, -150, 30},
      {90, 180, 30, -150, 30, -150, 30},
      {90.1, 180.057735, 29.99995, -30, 150, 150, -30},
  };
  for (const Row& row : rows) {
    const PlaneAttitude plane{90, row.dip};
    for (const auto& [sense, rake] : {std::pair{"N", row.n}, {"R", row.r}, {"D", row.d}, {"S", row.s}}) {
      for (const auto& [trend, plunge] : {std::pair{row.trend, row.plunge}, {row.trend + 180, -row.plunge}}) {
        SCOPED_TRACE(testing::Message() << "plane 090/" << row.dip << " striae " << trend << "/" << plunge << " " << sense);
        const auto found = Rake(plane, trend, plunge, sense);
        ASSERT_TRUE(found.has_value());
        EXPECT_NEAR(*found, rake, 1e-5);
        // The slip of the arrows, and the one the P and T axes are made of.
        EXPECT_NEAR(Dot(*HangingWallSlip(plane, trend, plunge, sense), SlipOfRake(plane, rake)), 1, 1e-9);
        EXPECT_NEAR(Dot(FaultSlipOf(plane, trend, plunge, sense)->slip, SlipOfRake(plane, rake)), 1, 1e-9);
      }
    }
  }
}

TEST(Rake, OfAPlaneOfDipZeroWithoutASlipDirectionIsUndefined) {
  const Case cases[] = {
      {90, 0, 0, 0, "N", Undefined, 0},   // along the strike
      {90, 0, 180, 0, "R", Undefined, 0},
      {90, 0, 90, 0, "D", Undefined, 0},  // along the dip direction
      {90, 0, 270, 0, "S", Undefined, 0},
  };
  for (const Case& c : cases) ExpectRake(c);
}

// The striae's angle from the strike, by which the problem list judges a sense.
TEST(StriaeAngleFromStrike, IsMeasuredInThePlaneAtEveryDip) {
  const std::pair<Case, std::optional<double>> cases[] = {
      {{90, 60, 0, 0, "", 0, 0}, 0},
      {{90, 60, 90, 60, "", 0, 0}, 90},
      {{90, 60, 26.5651, 37.7612, "", 0, 0}, 45},   // 45 degrees down from the north strike end
      {{90, 0, 30, 0, "", 0, 0}, 30},               // a plane of dip 0 keeps its strike
      {{90, 120, 0, 0, "", 0, 0}, 0},               // overturned
      {{90, 60, 270, 30, "", 0, 0}, std::nullopt},  // the plane's normal
  };
  for (const auto& [c, expected] : cases) {
    SCOPED_TRACE(testing::Message() << c.dipDirection << "/" << c.dip << " " << c.trend << "/" << c.plunge);
    const auto angle = StriaeAngleFromStrike({c.dipDirection, c.dip}, c.trend, c.plunge);
    ASSERT_EQ(angle.has_value(), expected.has_value());
    if (angle) {
      EXPECT_NEAR(*angle, *expected, 1e-4);
    }
  }
}

TEST(SeismologicalStrike, PutsTheDipOnTheRight) {
  const std::pair<double, double> cases[] = {{120, 30}, {90, 0}, {0, 270}, {45, 315}, {359, 269}, {450, 0}};
  for (const auto& [dipDirection, strike] : cases) EXPECT_DOUBLE_EQ(SeismologicalStrike(dipDirection), strike);
}

}  // namespace
}  // namespace kelvane
