#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kinematics/SlipVector.h"

namespace kelvane {
namespace {

constexpr double NoArrow = -1;

struct Case {
  double dipDirection, dip, trend, plunge;
  std::string sense;
  double expected;  // azimuth, or NoArrow
};

void ExpectMovement(const Case& c) {
  SCOPED_TRACE(testing::Message() << "plane " << c.dipDirection << "/" << c.dip << " striae " << c.trend << "/"
                                  << c.plunge << " sense " << c.sense);
  const std::optional<double> azimuth = HangingWallAzimuth({c.dipDirection, c.dip}, c.trend, c.plunge, c.sense);
  if (c.expected == NoArrow) {
    EXPECT_FALSE(azimuth.has_value()) << *azimuth;
  } else {
    ASSERT_TRUE(azimuth.has_value());
    EXPECT_NEAR(*azimuth, c.expected, 1e-4);
  }
}

TEST(HangingWallAzimuth, FollowsTheSenseOnDipAndStrikeSlip) {
  const Case cases[] = {
      {90, 60, 0, 0, "D", 180},    // dextral: the east block moves south
      {90, 60, 0, 0, "S", 0},      // sinistral: north
      {90, 60, 180, 0, "D", 180},  // the same line written from its other end
      {90, 60, 90, 60, "N", 90},   // normal: down the dip, away from the centre
      {90, 60, 90, 60, "R", 270},  // reverse: up the dip, toward the centre
      {90, 60, 270, -60, "N", 90}, // the line written upward
      {0, 30, 0, 30, "N", 0},
      {200, 40, 200, 40, "R", 20},
      {290, 90, 20, 0, "D", 20},   // vertical plane: dextral is dip direction + 90
      {290, 90, 20, 0, "S", 200},
  };
  for (const Case& c : cases) ExpectMovement(c);
}

TEST(HangingWallAzimuth, FollowsTheNamedEndOfAnObliqueLine) {
  // 26.5651/37.7612 lies in the plane 90/60, 45 degrees down from the north strike end.
  const Case cases[] = {
      {90, 60, 26.5651, 37.7612, "N", 26.5651},  // normal-sinistral
      {90, 60, 26.5651, 37.7612, "S", 26.5651},
      {90, 60, 26.5651, 37.7612, "R", 206.5651}, // reverse-dextral
      {90, 60, 26.5651, 37.7612, "D", 206.5651},
      {90, 60, 90, 30, "N", 90},                 // a line off the plane still names its ends
  };
  for (const Case& c : cases) ExpectMovement(c);
}

TEST(HangingWallAzimuth, MovesTheUpperBlockOfAnOverturnedPlane) {
  // Dip 120 toward 90 is the plane dipping 60 toward 270: its hanging wall is the west block.
  const Case cases[] = {
      {90, 120, 0, 0, "D", 0},     // dextral: the west block moves north
      {90, 120, 0, 0, "S", 180},   // sinistral: south
      {90, 120, 270, 60, "N", 270},  // normal: down the dip, to the west
      {90, 120, 270, 60, "R", 90},
  };
  for (const Case& c : cases) ExpectMovement(c);
}

TEST(HangingWallAzimuth, ReadsOnlyTheFirstLetterOfTheSense) {
  const Case cases[] = {
      {90, 60, 90, 60, "Normal", 90},   {90, 60, 90, 60, "Reverse fault", 270},
      {90, 60, 90, 60, "n", NoArrow},   {90, 60, 90, 60, "X", NoArrow},
      {90, 60, 90, 60, "", NoArrow},    {90, 60, 90, 60, " N", NoArrow},
  };
  for (const Case& c : cases) ExpectMovement(c);
}

TEST(HangingWallAzimuth, GivesNoArrowWhereTheSenseNamesNoEnd) {
  const Case cases[] = {
      {90, 60, 90, 60, "D", NoArrow},  // dip slip called dextral
      {90, 60, 0, 0, "N", NoArrow},    // strike slip called normal
      {90, 90, 0, 90, "N", NoArrow},   // vertical slip: no horizontal direction
  };
  for (const Case& c : cases) ExpectMovement(c);
}

TEST(HangingWallAzimuth, KeepsTheDipDirectionOfAPlaneOfDipZero) {
  // NS0E: dip 0 toward 090. N moves the hanging wall toward the dip
  // direction, R away from it, D toward 180 and S toward 000, whichever end
  // of the line is written.
  const Case cases[] = {
      {90, 0, 150, 0, "N", 150}, {90, 0, 330, 0, "N", 150},     {90, 0, 150, 0, "R", 330},
      {90, 0, 150, 0, "D", 150}, {90, 0, 330, 0, "S", 330},     {90, 0, 0, 0, "N", NoArrow},  // along the strike
      {90, 0, 90, 0, "D", NoArrow},                                                             // along the dip line
      {90, 180, 30, 0, "N", 210},  // NS180E: overturned to dip 0 toward 270
  };
  for (const Case& c : cases) ExpectMovement(c);
}

Tdata Record(std::string plane, float dipDirection, float dip, float trend) {
  Tdata record;
  record.PlaneText = std::move(plane);
  record.DipDirection = dipDirection;
  record.Dip = dip;
  record.StriaeTrend = trend;
  return record;
}

TEST(SlipPlaneOf, ReadsHAsThePlaneDippingTowardItsStriae) {
  // H stores the dip direction of the display's convention (dip direction,
  // right-hand rule, left-hand rule); the slip rule ignores it.
  for (const float stored : {30.0f, 120.0f, 300.0f}) {
    const PlaneAttitude plane = SlipPlaneOf(Record("H", stored, 0, 30));
    EXPECT_EQ(plane.dipDirection, 30);
    EXPECT_EQ(plane.dip, 0);
    EXPECT_NEAR(*HangingWallAzimuth(plane, 30, 0, "N"), 30, 1e-9);
    EXPECT_NEAR(*HangingWallAzimuth(plane, 30, 0, "R"), 210, 1e-9);
    EXPECT_FALSE(HangingWallAzimuth(plane, 30, 0, "D"));
  }
}

TEST(SlipPlaneOf, KeepsAWrittenDipDirectionAndTurnsAnOverturnedPlaneUpright) {
  const std::pair<Tdata, PlaneAttitude> cases[] = {
      {Record("NS0E", 90, 0, 30), {90, 0}},
      {Record("N30E0SE", 120, 0, 30), {120, 0}},
      {Record("NS60E", 90, 60, 30), {90, 60}},
      {Record("NS120E", 90, 120, 30), {270, 60}},
      {Record("NS180E", 90, 180, 30), {270, 0}},
  };
  for (const auto& [record, expected] : cases) {
    SCOPED_TRACE(record.PlaneText);
    EXPECT_EQ(SlipPlaneOf(record).dipDirection, expected.dipDirection);
    EXPECT_EQ(SlipPlaneOf(record).dip, expected.dip);
  }
}

}  // namespace
}  // namespace kelvane
