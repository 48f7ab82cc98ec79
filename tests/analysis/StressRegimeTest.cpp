#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include "SyntheticFaults.h"
#include "analysis/RightDihedra.h"
#include "analysis/StressAnalysis.h"
#include "analysis/StressRegime.h"

namespace kelvane {
namespace {

std::array<SpaceVector, 3> Axes(TrendPlunge s1, TrendPlunge s2, TrendPlunge s3) {
  return {LineVector(s1.trend, s1.plunge), LineVector(s2.trend, s2.plunge), LineVector(s3.trend, s3.plunge)};
}

// The axes turned about the vertical by `degrees` (clockwise seen from above, as trends grow).
std::array<SpaceVector, 3> Turned(const std::array<SpaceVector, 3>& axes, double degrees) {
  const Eigen::AngleAxisd turn(-degrees * std::numbers::pi / 180, Eigen::Vector3d::UnitZ());
  std::array<SpaceVector, 3> turned;
  for (int k = 0; k < 3; ++k) turned[k] = ToSpace(turn * ToEigen(axes[k]));
  return turned;
}

// Zoback's classes at and about their limits, and whatever way the axes face.
TEST(StressRegime, ClassifiesByThePlungesOfTheAxes) {
  const struct {
    double s1, s2;  // plunges; sigma3's follows from orthogonality
    const char* regime;
  } cases[] = {
      {90, 0, "NF"},  {52, 38, "NF"}, {60, 0, "NF"},  {51, 39, "NS"}, {40, 50, "NS"}, {45, 45, "NS"},
      {0, 90, "SS"},  {39, 51, "SS"}, {20, 45, "SS"}, {0, 50, "TS"},  {20, 38, "TS"}, {0, 0, "TF"},
      {35, 0, "TF"},  {30, 30, "U"},  {45, 0, "U"},
  };
  constexpr double degree = std::numbers::pi / 180;
  for (const auto& c : cases) {
    // sigma2's trend that makes it normal to sigma1: cos t = -tan p1 tan p2.
    const double cosine = std::clamp(-std::tan(c.s1 * degree) * std::tan(c.s2 * degree), -1.0, 1.0);
    const SpaceVector a1 = LineVector(0, c.s1), a2 = LineVector(std::acos(cosine) / degree, c.s2);
    const std::array<SpaceVector, 3> axes{a1, a2, Normalized(Cross(a1, a2))};
    SCOPED_TRACE(testing::Message() << c.s1 << " " << c.s2 << " " << LineOf(axes[2]).plunge);
    ASSERT_NEAR(Dot(a1, a2), 0, 1e-12);
    for (const double turn : {0.0, 37.0, 211.0})
      EXPECT_EQ(RegimeName(RegimeOf(Turned(axes, turn))), std::string_view(c.regime)) << turn;
  }
}

TEST(StressRegime, RPrimeFollowsTheMostVerticalAxis) {
  const auto normal = Axes({10, 80}, {100, 0}, {190, 10});
  const auto strikeSlip = Axes({10, 5}, {150, 83}, {280, 4});
  const auto thrust = Axes({10, 5}, {100, 8}, {250, 81});
  for (const double turn : {0.0, 123.0}) {
    EXPECT_DOUBLE_EQ(RPrimeOf(Turned(normal, turn), 0.3), 0.3);
    EXPECT_DOUBLE_EQ(RPrimeOf(Turned(strikeSlip, turn), 0.3), 1.7);
    EXPECT_DOUBLE_EQ(RPrimeOf(Turned(thrust, turn), 0.3), 2.3);
  }
}

TEST(StressRegime, ShmaxHasTheCheckedValuesAndTurnsWithTheAxes) {
  const auto axes = Axes({0, 30}, {90, 0}, {180, 60});
  EXPECT_NEAR(ShmaxAzimuth(axes, 0.5), 0, 1e-9);
  EXPECT_NEAR(ShmaxAzimuth(axes, 0.9), 90, 1e-9);
  // sigma2's trend under a vertical sigma1, sigma1's under a vertical sigma3.
  EXPECT_NEAR(ShmaxAzimuth(Axes({0, 90}, {30, 0}, {120, 0}), 0.4), 30, 1e-9);
  EXPECT_NEAR(ShmaxAzimuth(Axes({75, 0}, {165, 0}, {0, 90}), 0.4), 75, 1e-9);
  for (const double turn : {25.0, 100.0, 170.0, 300.0}) {
    SCOPED_TRACE(turn);
    EXPECT_NEAR(ShmaxAzimuth(Turned(axes, turn), 0.5), std::fmod(turn, 180.0), 1e-9);
    EXPECT_NEAR(ShmaxAzimuth(Turned(axes, turn), 0.9), std::fmod(90 + turn, 180.0), 1e-9);
  }
}

TEST(StressRegime, ShmaxIntervalAndQualityFromTheResamples) {
  const struct {
    double spread;  // the resampled azimuths lie evenly within +- spread
    char quality;
  } cases[] = {{15, 'A'}, {20, 'B'}, {25, 'C'}, {40, 'D'}, {41, 'E'}};
  for (const auto& c : cases) {
    std::vector<double> azimuths;
    for (int i = 0; i <= 40; ++i) azimuths.push_back(std::fmod(175 + c.spread * (i - 20) / 20.0 + 360, 180.0));
    const auto interval = ShmaxIntervalOf(175, azimuths);  // across 0/180: an axis has no ends
    ASSERT_TRUE(interval.has_value());
    EXPECT_NEAR(interval->high - interval->low, 2 * c.spread * 19 / 20, 1e-9) << c.spread;
    EXPECT_EQ(ShmaxQuality((interval->high - interval->low) / 2 * 20 / 19), c.quality);
  }
  EXPECT_FALSE(ShmaxIntervalOf(10, {}).has_value());
}

// Every fault of one stress holds sigma1 in its compressional dihedra and
// sigma3 in its extensional ones: the estimates lie near the true axes.
TEST(RightDihedra, FindSigma1AndSigma3OfNoiseFreeFaults) {
  synthetic::Random random(9);
  for (int trial = 0; trial < 4; ++trial) {
    SCOPED_TRACE(trial);
    const PrincipalStress truth = synthetic::RandomStress(random);
    const RecordTable records = synthetic::FaultsOf(truth, 60, random);
    const auto slips = SlipsOf(CollectFaults(records, 60));
    EXPECT_EQ(CompressionalPercent(slips, ToSpace(truth.axes.col(0))), 100);
    EXPECT_EQ(CompressionalPercent(slips, ToSpace(truth.axes.col(2))), 0);
    const RightDihedra dihedra = RightDihedraOf(slips, ProjectionKind::EqualArea);
    EXPECT_LE(AngleBetweenLines(dihedra.sigma1, ToSpace(truth.axes.col(0))), 20);
    EXPECT_LE(AngleBetweenLines(dihedra.sigma3, ToSpace(truth.axes.col(2))), 20);
    EXPECT_FALSE(dihedra.contours[2].empty());  // the 50 % line
  }
}

}  // namespace
}  // namespace kelvane
