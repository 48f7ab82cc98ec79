#include <gtest/gtest.h>

#include <cmath>

#include "SyntheticFaults.h"
#include "analysis/AnalysisNet.h"
#include "analysis/FigureText.h"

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

// P and T contoured in one picture share one interval, so their lines mean the same.
TEST(AnalysisNet, ContoursEveryDataSetAtOneInterval) {
  synthetic::Random random(3);
  const RecordTable records = synthetic::FaultsOf(synthetic::RandomStress(random), 300, random, 5);
  StressAnalysis analysis;
  analysis.faults = CollectFaults(records, 300);
  AnalysisNetOptions options;
  options.contours = {ContourData::PAxes, ContourData::TAxes, ContourData::Poles};
  const AnalysisNet net = BuildAnalysisNet(analysis, records, 300, options);
  ASSERT_EQ(net.contours.size(), 3u);
  EXPECT_GT(net.contourInterval, 1);  // 300 clustered axes reach past ten sigma
  for (const auto& contours : net.contours)
    for (const ContourLevel& level : contours.levels) EXPECT_EQ(level.level % net.contourInterval, 0);
}

// Every letter the legends use is in the stroke font: a missing one would show as '?'.
TEST(FigureText, HasEveryLetterTheLegendsUse) {
  struct Strokes : StereonetCanvas {
    std::vector<std::vector<PixelPoint>> paths;
    void BeginRole(std::string_view, const StereonetPaint&) override {}
    void Path(std::span<const PixelPoint> points, bool, int) override { paths.emplace_back(points.begin(), points.end()); }
    void Circle(PixelPoint, double, int) override {}
  };
  auto drawn = [](std::string_view text) {
    Strokes canvas;
    DrawText(canvas, text, {0, 0}, 21);
    std::vector<double> xs;
    for (const auto& path : canvas.paths)
      for (const PixelPoint& p : path) xs.push_back(p.x + 7 * p.y);
    return xs;
  };
  const auto unknown = drawn("?");
  for (const char* letter : {"\u03C3", "\u03C4", "\u03A6", "\u00B0", "\u2212", "\u2013", "\u2265", "\u2264",
                             "\u00B1", "\u2032", "A", "z", "%"})
    EXPECT_NE(drawn(letter), unknown) << letter;
  EXPECT_EQ(drawn("\u4E00"), unknown);
  EXPECT_NEAR(TextWidth("MM", 42), 4 * TextWidth("M", 21), 1e-9);
}

}  // namespace
}  // namespace kelvane
