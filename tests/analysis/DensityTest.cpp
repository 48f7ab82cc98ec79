/*
 * Checks the density values DensityCounter gives for a direction, the grid DensityOnNet lays over
 * the net, and the contour levels DensityContours draws from that grid. The samples have answers
 * known beforehand: clusters about a chosen centre, directions spread evenly, or a hundred copies
 * of one line. Values are in counting sigmas, so 0 is the expectation of an even spread and a
 * cluster stands well above it. Tests that draw random lines start a generator of their own from a
 * fixed seed, so they do not depend on the order in which they run.
 */
#include <gtest/gtest.h>

#include "SyntheticFaults.h"
#include "analysis/Density.h"

namespace kelvane {
namespace {

std::vector<SpaceVector> Cluster(synthetic::Random& random, const SpaceVector& centre, double spreadDegrees, int count) {
  std::vector<SpaceVector> lines;
  for (int i = 0; i < count; ++i) {
    // The cross product is perpendicular to the centre, so the rotation moves the line by the
    // whole drawn angle; AngleAxisd needs a unit axis, hence normalized().
    const Eigen::Vector3d axis = random.Direction().cross(ToEigen(centre)).normalized();
    const double angle = random.Normal() * spreadDegrees * std::numbers::pi / 180;
    lines.push_back(ToSpace(Eigen::AngleAxisd(angle, axis) * ToEigen(centre)));
  }
  return lines;
}

std::vector<SpaceVector> Uniform(synthetic::Random& random, int count) {
  std::vector<SpaceVector> lines;
  for (int i = 0; i < count; ++i) lines.push_back(ToSpace(random.Direction()));
  return lines;
}

// The grid node of the largest value within the primitive, as a direction.
SpaceVector Peak(const DensityGrid& grid, ProjectionKind projection) {
  int best = 0;
  for (int k = 0; k < grid.nodes * grid.nodes; ++k)
    if (grid.values[static_cast<std::size_t>(k)] > grid.values[static_cast<std::size_t>(best)]) best = k;
  // Nodes are stored row by row, x running fastest, and span -1 to 1 both ways. With 5 nodes a
  // side, k = 7 is column 2, row 1, hence x = 0 and y = -0.5.
  const PlotPoint at{static_cast<float>(-1 + 2.0 * (best % grid.nodes) / (grid.nodes - 1)),
                     static_cast<float>(-1 + 2.0 * (best / grid.nodes) / (grid.nodes - 1))};
  return DirectionAt(at, projection);
}

TEST(Density, PeaksWhereTheLinesCluster) {
  synthetic::Random random(1);
  const SpaceVector centres[] = {LineVector(120, 40), LineVector(300, 80), LineVector(10, 2)};  // the last at the primitive
  for (const SpaceVector& centre : centres) {
    const auto lines = Cluster(random, centre, 6, 200);
    for (const DensityMethod method : {DensityMethod::ExponentialKamb, DensityMethod::KambCircle})
      for (const ProjectionKind projection : {ProjectionKind::EqualArea, ProjectionKind::EqualAngle}) {
        SCOPED_TRACE(testing::Message() << LineOf(centre).trend << " method " << int(method) << " projection "
                                        << int(projection));
        const DensityGrid grid = DensityOnNet(lines, method, projection);
        // The peak may miss the centre by no more than the spread of the cluster itself, in
        // degrees.
        EXPECT_LT(AngleBetweenLines(Peak(grid, projection), centre), 6);
        EXPECT_GT(grid.maximum, 10);
      }
  }
}

TEST(Density, OfAUniformSampleStaysNearTheExpectation) {
  synthetic::Random random(2);
  const auto lines = Uniform(random, 3000);
  for (const DensityMethod method : {DensityMethod::ExponentialKamb, DensityMethod::KambCircle}) {
    SCOPED_TRACE(int(method));
    const DensityCounter counter(lines, method);
    double sum = 0, squares = 0;
    constexpr int probes = 400;
    for (int i = 0; i < probes; ++i) {
      // With 3000 lines the Kamb circle expects 3000 * 9 / 3009 = 8.97 of them and sigma is 2.99,
      // so one line more or less moves a value by about a third. That graininess is why the limits
      // below are as wide as 0.25.
      const double v = counter.ValueAt(ToSpace(random.Direction()));
      sum += v, squares += v * v;
    }
    const double mean = sum / probes, spread = std::sqrt(squares / probes - mean * mean);
    EXPECT_NEAR(mean, 0, 0.25);   // the expectation, in sigma
    EXPECT_NEAR(spread, 1, 0.25); // and the counting sigma
  }
}

TEST(Density, ChoosesTheCountingCircleForThreeSigma) {
  // p = 9 / (n + 9): 100 lines give a circle of 1 - cos = 0.0826, E = 8.26 = 3 sigma.
  const std::vector<SpaceVector> lines(100, LineVector(0, 90));
  const DensityCounter kamb(lines, DensityMethod::KambCircle);
  EXPECT_NEAR(kamb.Expectation(), 100 * 9.0 / 109, 1e-12);
  EXPECT_NEAR(kamb.Expectation() / kamb.Sigma(), 3, 1e-12);
  // All hundred lines lie at the centre of the circle and count in full: (100 - 8.26) / 2.75 =
  // 33.3 sigma.
  EXPECT_NEAR(kamb.ValueAt(LineVector(0, 90)), (100 - kamb.Expectation()) / kamb.Sigma(), 1e-9);
  // Just inside and outside the circle: cos 23.9 = 0.9142 > 0.9174 > cos 23.4 degrees.
  EXPECT_GT(kamb.ValueAt(LineVector(0, 90 - 23.4)), 0);
  // Outside the circle no line counts, which leaves (0 - E) / sigma = -3.
  EXPECT_LT(kamb.ValueAt(LineVector(0, 90 - 23.9)), 0);
  const DensityCounter exponential(lines, DensityMethod::ExponentialKamb);
  const double k = 2 * (1 + 100 / 9.0);
  EXPECT_NEAR(exponential.ValueAt(LineVector(0, 90)), (100 - exponential.Expectation()) / exponential.Sigma(), 1e-9);
  // This is 100 times the mean of exp(k(c - 1)) for c from 0 to 1, c being the cosine to a line; k
  // = 24.2 gives 4.13.
  EXPECT_NEAR(exponential.Expectation(), 100 * (1 - std::exp(-k)) / k, 1e-12);
}

TEST(Density, ContoursCloseAroundAClusterAtWholeSigmas) {
  synthetic::Random random(3);
  const auto lines = Cluster(random, LineVector(200, 60), 8, 150);
  const DensityGrid grid = DensityOnNet(lines, DensityMethod::ExponentialKamb, ProjectionKind::EqualArea);
  const auto levels = DensityContours(grid);
  ASSERT_FALSE(levels.empty());
  ASSERT_LE(levels.size(), 10u);
  const int step = levels.front().level;
  // Levels are whole multiples of the first: a step of 3 must give 3, 6, 9 with no gap.
  for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i].level, step * static_cast<int>(i + 1));
  const PlotPoint centre = ProjectLine(200, 60, ProjectionKind::EqualArea);
  // The lowest level is the outermost, so its bounds hold for the higher ones too. The centre
  // plots 0.37 from the middle of the net, 0.63 from the primitive, so a path within 0.5 of it
  // cannot reach the edge.
  for (const PlotPath& path : levels.front().paths) {
    EXPECT_NEAR(path.front().x, path.back().x, 1e-6);  // closed: the cluster lies inside the primitive
    for (const PlotPoint& p : path) EXPECT_LE(p.x * p.x + p.y * p.y, 1 + 1e-6);
    double far = 0;
    for (const PlotPoint& p : path) far = std::max(far, double(std::hypot(p.x - centre.x, p.y - centre.y)));
    EXPECT_LT(far, 0.5);
  }
}

TEST(Density, ContoursStopAtThePrimitive) {
  synthetic::Random random(4);
  const auto lines = Cluster(random, LineVector(90, 0), 8, 150);  // horizontal: half on either side
  const auto levels = DensityContours(DensityOnNet(lines, DensityMethod::KambCircle, ProjectionKind::EqualAngle));
  ASSERT_FALSE(levels.empty());
  int touching = 0;
  for (const auto& level : levels)
    for (const PlotPath& path : level.paths)
      for (const PlotPoint& p : path) {
        EXPECT_LE(p.x * p.x + p.y * p.y, 1 + 1e-5);
        // Counts the points on the primitive itself; at least one shows that a contour was cut
        // there and did not close short of it.
        touching += std::fabs(std::hypot(p.x, p.y) - 1) < 1e-5;
      }
  EXPECT_GT(touching, 0);
}

TEST(Density, OfNoLinesIsAnEmptyGrid) {
  EXPECT_EQ(DensityOnNet({}, DensityMethod::KambCircle, ProjectionKind::EqualArea).nodes, 0);
  EXPECT_TRUE(DensityContours(DensityGrid{}).empty());
}

}  // namespace
}  // namespace kelvane
