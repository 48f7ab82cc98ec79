/*
 * Checks the projection functions on a net of radius 1 centred on the origin, with north at +y and
 * east at +x. Single lines are compared with worked coordinates. The curve tests then take
 * ProjectLine as the reference for a curve's middle point, so an error there can fail them too.
 * Angles are in degrees throughout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "stereonet/Projection.h"

namespace kelvane {
namespace {

constexpr double Tolerance = 1e-6;

// Failures are reported at the lines in here, so the loops need their SCOPED_TRACE to tell which
// case missed.
void ExpectAt(PlotPoint actual, double x, double y) {
  EXPECT_NEAR(actual.x, x, Tolerance);
  EXPECT_NEAR(actual.y, y, Tolerance);
}

// Radii: equal-area sqrt(2) sin((90 - p) / 2), equal-angle tan((90 - p) / 2).
TEST(ProjectLine, PlotsLinesInBothProjections) {
  struct Case {
    double trend, plunge;
    // Expected x and y per projection. For 180/30 the equal-area radius is sqrt(2) sin 30 =
    // 0.7071, and a trend of 180 points it south, so y is negative.
    double areaX, areaY, angleX, angleY;
  };
  const Case cases[] = {
      {0, 90, 0, 0, 0, 0},                                          // vertical: the centre
      {123, 90, 0, 0, 0, 0},                                        // any trend of a vertical line
      {0, 0, 0, 1, 0, 1},                                           // horizontal: the primitive
      {90, 0, 1, 0, 1, 0},
      {180, 30, 0, -0.7071068, 0, -0.5773503},                      // sqrt(2) sin 30, tan 30
      {270, 60, -0.3660254, 0, -0.2679492, 0},                      // sqrt(2) sin 15, tan 15
      {45, 60, 0.2588190, 0.2588190, 0.1894687, 0.1894687},         // radius 0.3660254 at 45 degrees
      {90, -30, -0.7071068, 0, -0.5773503, 0},                      // upward: its lower end, 270/30
      {450, 30, 0.7071068, 0, 0.5773503, 0},                        // a trend beyond one turn
      {0, 120, 0, -0.3660254, 0, -0.2679492},                       // past the vertical: 180/60
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trend << "/" << c.plunge);
    ExpectAt(ProjectLine(c.trend, c.plunge, ProjectionKind::EqualArea), c.areaX, c.areaY);
    ExpectAt(ProjectLine(c.trend, c.plunge, ProjectionKind::EqualAngle), c.angleX, c.angleY);
  }
}

// A zero vector has no direction to normalise; a NaN from dividing by its length would fail both
// comparisons.
TEST(ProjectVector, PlotsTheZeroVectorAtTheCentre) { ExpectAt(ProjectVector({}, ProjectionKind::EqualArea), 0, 0); }

double Radius(PlotPoint p) { return std::hypot(p.x, p.y); }

TEST(GreatCircle, RunsFromStrikeToStrikeThroughTheDipLine) {
  for (ProjectionKind projection : {ProjectionKind::EqualArea, ProjectionKind::EqualAngle}) {
    SCOPED_TRACE(static_cast<int>(projection));
    const PlotPath path = GreatCircle(90, 60, projection);
    // Stops the test before front() and the indexing below touch a path that is too short; n
    // segments have n + 1 points.
    ASSERT_EQ(path.size(), static_cast<std::size_t>(CurveSegments + 1));
    // The direction of travel is part of the check: from dip direction + 90 to dip direction - 90.
    ExpectAt(path.front(), 0, -1);  // strike 180
    ExpectAt(path.back(), 0, 1);    // strike 0
    const PlotPoint dipLine = ProjectLine(90, 60, projection);
    // The middle sample is the dip line only while CurveSegments is even.
    ExpectAt(path[CurveSegments / 2], dipLine.x, dipLine.y);
    for (PlotPoint p : path) EXPECT_LE(Radius(p), 1 + Tolerance);
  }
}

TEST(GreatCircle, DrawsAVerticalPlaneAsADiameter) {
  // A vertical plane dipping towards 90 strikes north-south, so x stays 0 along the whole curve.
  for (PlotPoint p : GreatCircle(90, 90, ProjectionKind::EqualArea)) EXPECT_NEAR(p.x, 0, Tolerance);
}

TEST(GreatCircle, DrawsAnOverturnedPlaneAsItsLowerHalf) {
  // A dip of 120 towards 90 is a dip of 180 - 120 = 60 towards 90 + 180 = 270.
  const PlotPath overturned = GreatCircle(90, 120, ProjectionKind::EqualArea);
  const PlotPath same = GreatCircle(270, 60, ProjectionKind::EqualArea);
  ASSERT_EQ(overturned.size(), same.size());
  const PlotPoint dipLine = ProjectLine(270, 60, ProjectionKind::EqualArea);
  ExpectAt(overturned[CurveSegments / 2], dipLine.x, dipLine.y);
}

TEST(GreatCircle, GivesNothingForAHorizontalPlane) {
  // Dips of 0 and 180 both describe a horizontal plane, so callers must expect an empty path for
  // either.
  EXPECT_TRUE(GreatCircle(30, 0, ProjectionKind::EqualArea).empty());
  EXPECT_TRUE(GreatCircle(30, 180, ProjectionKind::EqualAngle).empty());
}

TEST(ConeCircle, KeepsItsAngleToTheAxis) {
  // The cone of 60 degrees about north meets the primitive at azimuths 60 and
  // 300; its lowest line is 0/60.
  const PlotPath path = ConeCircle(0, 60, ProjectionKind::EqualArea);
  // Azimuth 60 lies at x = sin 60, y = cos 60; the path starts on this eastern side and ends at
  // its mirror image.
  ExpectAt(path.front(), std::sqrt(3.0) / 2, 0.5);
  ExpectAt(path.back(), -std::sqrt(3.0) / 2, 0.5);
  const PlotPoint middle = ProjectLine(0, 60, ProjectionKind::EqualArea);
  ExpectAt(path[CurveSegments / 2], middle.x, middle.y);
}

}  // namespace
}  // namespace kelvane
