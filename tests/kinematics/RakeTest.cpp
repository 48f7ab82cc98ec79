#include <gtest/gtest.h>

#include <optional>
#include <string>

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
  const std::optional<double> rake = Rake(c.dipDirection, c.dip, c.trend, c.plunge, c.sense);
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

TEST(Rake, OfAHorizontalPlaneAgreesWithTheUpperBlocksSlip) {
  // The strike of a horizontal plane is as arbitrary as its dip direction;
  // the rake turns with it so that the slip stays toward the striae for N.
  const Case cases[] = {
      {30, 0, 30, 0, "N", -90, 1e-9},
      {120, 0, 30, 0, "N", 0, 1e-9},
      {30, 0, 30, 0, "R", 90, 1e-9},
      {30, 0, 30, 0, "D", Undefined, 0},
  };
  for (const Case& c : cases) ExpectRake(c);
}

TEST(SeismologicalStrike, PutsTheDipOnTheRight) {
  const std::pair<double, double> cases[] = {{120, 30}, {90, 0}, {0, 270}, {45, 315}, {359, 269}, {450, 0}};
  for (const auto& [dipDirection, strike] : cases) EXPECT_DOUBLE_EQ(SeismologicalStrike(dipDirection), strike);
}

}  // namespace
}  // namespace kelvane
