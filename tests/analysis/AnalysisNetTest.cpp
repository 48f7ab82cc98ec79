#include <gtest/gtest.h>

#include <cmath>

#include "analysis/AnalysisNet.h"

namespace kelvane {
namespace {

TEST(ConeAround, KeepsEveryPointAtTheAngleAndSplitsWhereTheConeRises) {
  const struct {
    TrendPlunge axis;
    double halfAngle;
    std::size_t paths;
  } cases[] = {
      {{120, 60}, 20, 1},  // below the horizontal all round
      {{200, 5}, 30, 2},   // rises above it: the rest plots on the far side
      {{0, 0}, 10, 2},
      {{45, 89}, 45, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.axis.trend << "/" << c.axis.plunge << " " << c.halfAngle);
    const SpaceVector axis = LineVector(c.axis.trend, c.axis.plunge);
    for (const ProjectionKind projection : {ProjectionKind::EqualArea, ProjectionKind::EqualAngle}) {
      const auto paths = ConeAround(axis, c.halfAngle, projection);
      ASSERT_EQ(paths.size(), c.paths);
      for (const PlotPath& path : paths)
        for (const PlotPoint& p : path) {
          EXPECT_LE(p.x * p.x + p.y * p.y, 1 + 1e-5);
          EXPECT_NEAR(AngleBetweenLines(DirectionAt(p, projection), axis), c.halfAngle, 1e-3);
        }
      if (c.paths == 2) {
        // Both parts end on the primitive.
        for (const PlotPath& path : paths)
          for (const PlotPoint& end : {path.front(), path.back()}) EXPECT_NEAR(std::hypot(end.x, end.y), 1, 1e-5);
      }
    }
  }
}

}  // namespace
}  // namespace kelvane
