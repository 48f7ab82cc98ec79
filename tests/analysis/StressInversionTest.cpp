#include <gtest/gtest.h>

#include <Eigen/QR>
#include <numbers>

#include "SyntheticFaults.h"
#include "analysis/BestFitInversion.h"
#include "analysis/LinearInversion.h"
#include "analysis/StressAnalysis.h"
#include "document/FaultDocument.h"

namespace kelvane {
namespace {

using synthetic::Random;

std::vector<FaultSlip> SlipsOfRecords(const RecordTable& records) {
  return SlipsOf(CollectFaults(records, static_cast<int>(records.size()) - 1));
}

// The largest angle between corresponding axes, degrees.
double WorstAxisAngle(const StressSolution& solution, const PrincipalStress& truth) {
  double worst = 0;
  for (int k = 0; k < 3; ++k)
    worst = std::max(worst, AngleBetweenLines(solution.axes[k], ToSpace(truth.axes.col(k))));
  return worst;
}

TEST(StressInversion, AVerticalSigma1MakesNormalFaults) {
  // Any plane under sigma1 vertical and sigma3 east-west: the hanging wall goes down.
  const PrincipalStress stress{(StressMatrix() << 0, 0, 1, 0, 1, 0, -1, 0, 0).finished(), 0.3};
  const Eigen::Vector3d shear = DrivingShear(ReducedTensor(stress), ToEigen(HangingWallNormal(90, 60)));
  EXPECT_LT(shear.z(), 0);
  EXPECT_NEAR(shear.normalized().dot(ToEigen(LineVector(90, 60))), 1, 1e-12);
}

TEST(StressInversion, BestFitRecoversNoiseFreeStresses) {
  Random random(12);
  for (int trial = 0; trial < 20; ++trial) {  // 100 in the accuracy benchmark
    SCOPED_TRACE(trial);
    const PrincipalStress truth = synthetic::RandomStress(random);
    const auto slips = SlipsOfRecords(synthetic::FaultsOf(truth, 30, random));
    const auto solution = InvertStress(slips, InversionMethod::BestFit);
    ASSERT_TRUE(solution.has_value());
    EXPECT_LE(WorstAxisAngle(*solution, truth), 0.05);
    EXPECT_NEAR(solution->phi, truth.phi, 0.002);
    EXPECT_LT(solution->meanMisfit, 0.01);
  }
}

TEST(StressInversion, BestFitIsWithinThreeDegreesOfTheStressUnderFiveDegreesOfNoise) {
  Random random(5);
  constexpr int trials = 20;  // 500 in the accuracy benchmark
  int good = 0;
  for (int trial = 0; trial < trials; ++trial) {
    const PrincipalStress truth = synthetic::RandomStress(random);
    const auto slips = SlipsOfRecords(synthetic::FaultsOf(truth, 60, random, 5));
    const auto solution = InvertStress(slips, InversionMethod::BestFit);
    ASSERT_TRUE(solution.has_value());
    good += WorstAxisAngle(*solution, truth) <= 3 && std::fabs(solution->phi - truth.phi) <= 0.05;
  }
  // 95 % in the benchmark's long run; a short run may lose one more.
  EXPECT_GE(good, trials - 2);
}

// Planes on which the trace-free tensor `s` drives a shear of magnitude 1:
// the one case where the linear inversion's assumption holds exactly.
std::vector<FaultSlip> EqualShearFaults(const StressMatrix& s, int count, Random& random) {
  std::vector<FaultSlip> faults;
  while (static_cast<int>(faults.size()) < count) {
    const Eigen::Vector3d a = random.Direction();
    const Eigen::Vector3d b = (random.Direction().cross(a)).normalized();
    auto shear = [&](double angle) { return DrivingShear(s, std::cos(angle) * a + std::sin(angle) * b).norm() - 1; };
    // Bisection along the great circle through a and b, where the shear passes 1.
    double low = 0, high = std::numbers::pi / 2;
    if ((shear(low) > 0) == (shear(high) > 0)) continue;
    for (int i = 0; i < 80; ++i) {
      const double mid = (low + high) / 2;
      ((shear(mid) > 0) == (shear(low) > 0) ? low : high) = mid;
    }
    const Eigen::Vector3d n = std::cos(low) * a + std::sin(low) * b;
    faults.push_back({ToSpace(n), ToSpace(DrivingShear(s, n).normalized())});
  }
  return faults;
}

TEST(StressInversion, LinearIsExactWhereEveryFaultBearsTheSameShear) {
  Random random(3);
  for (int trial = 0; trial < 10; ++trial) {
    SCOPED_TRACE(trial);
    const PrincipalStress truth = synthetic::RandomStress(random);
    StressMatrix s = ReducedTensor(truth);
    s -= s.trace() / 3 * StressMatrix::Identity();
    s /= 0.35;  // planes with reduced shear 0.35 exist for every phi: the largest shear is 0.5
    const auto faults = EqualShearFaults(s, 12, random);
    const auto tensor = LinearStressTensor(faults);
    ASSERT_TRUE(tensor.has_value());
    EXPECT_LT((*tensor - s).norm(), 1e-9);
    const auto solution = InvertStress(faults, InversionMethod::Linear);
    EXPECT_LE(WorstAxisAngle(*solution, truth), 1e-6);
    EXPECT_NEAR(solution->phi, truth.phi, 1e-9);
  }
}

TEST(StressInversion, LinearEqualsTheClosedFormLeastSquaresSolution) {
  Random random(8);
  const auto slips = SlipsOfRecords(synthetic::FaultsOf(synthetic::RandomStress(random), 40, random, 10));
  Eigen::MatrixXd a(3 * slips.size(), 5);
  Eigen::VectorXd b(3 * slips.size());
  for (std::size_t i = 0; i < slips.size(); ++i) {
    a.middleRows<3>(3 * static_cast<Eigen::Index>(i)) = LinearRows(slips[i]);
    b.segment<3>(3 * static_cast<Eigen::Index>(i)) = ToEigen(slips[i].slip);
  }
  const Eigen::VectorXd x = (a.transpose() * a).inverse() * (a.transpose() * b);  // (A^T A)^-1 A^T b
  const auto tensor = LinearStressTensor(slips);
  ASSERT_TRUE(tensor.has_value());
  const Eigen::Matrix<double, 5, 1> got((*tensor)(0, 0), (*tensor)(0, 1), (*tensor)(0, 2), (*tensor)(1, 1), (*tensor)(1, 2));
  EXPECT_LT((got - x).norm(), 1e-10);
  EXPECT_NEAR((*tensor)(2, 2), -x(0) - x(3), 1e-10);
}

TEST(StressInversion, SolutionsHaveOrthogonalAxesInTheLowerHemisphereAndPhiInRange) {
  Random random(21);
  for (const InversionMethod method : {InversionMethod::Linear, InversionMethod::BestFit}) {
    for (int trial = 0; trial < 5; ++trial) {
      const auto slips = SlipsOfRecords(synthetic::FaultsOf(synthetic::RandomStress(random, 0, 1), 25, random, 15));
      const auto s = InvertStress(slips, method);
      ASSERT_TRUE(s.has_value());
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(Length(s->axes[k]), 1, 1e-12);
        EXPECT_LE(s->axes[k].z, 0);
        EXPECT_NEAR(Dot(s->axes[k], s->axes[(k + 1) % 3]), 0, 1e-9);
      }
      EXPECT_GE(s->phi, 0);
      EXPECT_LE(s->phi, 1);
      ASSERT_EQ(s->misfits.size(), slips.size());
      for (double m : s->misfits) EXPECT_TRUE(m >= 0 && m <= 180) << m;
    }
  }
}

TEST(StressInversion, TheBestFitNeverFitsWorseThanTheLinearEstimate) {
  Random random(34);
  for (int trial = 0; trial < 5; ++trial) {
    const auto slips = SlipsOfRecords(synthetic::FaultsOf(synthetic::RandomStress(random), 30, random, 20));
    const auto linearSolution = InvertStress(slips, InversionMethod::Linear);
    const auto bestSolution = InvertStress(slips, InversionMethod::BestFit);
    double linear = 0, best = 0;
    for (double m : linearSolution->misfits) linear += m * m;
    for (double m : bestSolution->misfits) best += m * m;
    EXPECT_LE(best, linear * (1 + 1e-9));
  }
}

// Every tensor of a lattice over all stresses (sigma1 on 400 directions,
// sigma2 every 7.5 degrees, phi every 0.1), the 60 of least misfit each
// refined: slow, but it misses no basin that the lattice touches.
double BruteForceCost(std::span<const FaultSlip> faults) {
  const WeightedFaults all{faults, {}};
  struct Tried {
    PrincipalStress stress;
    double cost;
  };
  std::vector<Tried> tried;
  constexpr int directions = 400, turns = 24, phis = 11;
  const double golden = std::numbers::pi * (3 - std::sqrt(5.0));
  for (int i = 0; i < directions; ++i) {
    const double z = -(i + 0.5) / directions, r = std::sqrt(1 - z * z);
    const Eigen::Vector3d a(r * std::cos(golden * i), r * std::sin(golden * i), z);
    const Eigen::Vector3d e1 = a.cross(std::fabs(z) < 0.9 ? Eigen::Vector3d::UnitZ() : Eigen::Vector3d::UnitX()).normalized();
    for (int t = 0; t < turns; ++t) {
      const double angle = std::numbers::pi * t / turns;
      const Eigen::Vector3d b = std::cos(angle) * e1 + std::sin(angle) * a.cross(e1);
      for (int p = 0; p < phis; ++p) {
        PrincipalStress stress;
        stress.axes << a, b, a.cross(b);
        stress.phi = p / double(phis - 1);
        tried.push_back({stress, MisfitCost(stress, all)});
      }
    }
  }
  std::partial_sort(tried.begin(), tried.begin() + 60, tried.end(),
                    [](const Tried& x, const Tried& y) { return x.cost < y.cost; });
  double best = INFINITY;
  for (int i = 0; i < 60; ++i) best = std::min(best, MisfitCost(RefineStress(tried[static_cast<std::size_t>(i)].stress, all), all));
  return best;
}

// Slips turned by 60 degrees of noise: a landscape of many minima, in which
// a search from too few starts stops in one that is not the lowest (seed
// 105 did with twelve starts).
TEST(StressInversion, BestFitFindsTheLowestMinimumOnNoisyData) {
  for (const std::uint64_t seed : {103u, 104u, 105u, 106u}) {
    SCOPED_TRACE(seed);
    Random random(seed);
    const auto slips = SlipsOfRecords(synthetic::FaultsOf(synthetic::RandomStress(random), 30, random, 60));
    const auto solution = InvertStress(slips, InversionMethod::BestFit);
    ASSERT_TRUE(solution.has_value());
    const double found = MisfitCost(StressOf(*solution), {slips, {}});
    EXPECT_LE(found, BruteForceCost(slips) * (1 + 1e-7));
    const double rms = std::sqrt(found / static_cast<double>(slips.size())) * 180 / std::numbers::pi;
    EXPECT_NEAR(solution->rmsMisfit, rms, 1e-6);
  }
}

// What the data leave free, judged at the solution. Noise-free faults of one
// stress; at phi = 0 the turns about sigma1 change nothing, at phi = 1 those
// about sigma3; identical faults and vertical strike-slip faults with
// horizontal striae (only the sense of each slip tells) determine nothing.
TEST(StressInversion, SaysWhatTheFaultsDetermine) {
  Random random(5);
  auto faultsOf = [&](double phi, int count) {
    PrincipalStress stress = synthetic::RandomStress(random);
    stress.phi = phi;
    return SlipsOfRecords(synthetic::FaultsOf(stress, count, random));
  };
  std::vector<FaultSlip> vertical;
  const PrincipalStress strikeSlip{
      (StressMatrix() << ToEigen(LineVector(30, 0)), ToEigen(LineVector(0, 90)), ToEigen(LineVector(120, 0))).finished(),
      0.5};
  for (int i = 0; i < 20; ++i) {
    const Eigen::Vector3d n = ToEigen(HangingWallNormal(17 + 360.0 * i / 20, 90));
    vertical.push_back({ToSpace(n), ToSpace(DrivingShear(ReducedTensor(strikeSlip), n).normalized())});
  }
  const std::vector<FaultSlip> random20 = faultsOf(0.4, 20);
  const struct {
    const char* name;
    std::vector<FaultSlip> faults;
    StressDeterminacy bestFit;  // the linear method's phi is not exactly 0 or 1
  } cases[] = {
      {"random planes", random20, {{true, true, true}, true, true}},
      {"phi 0", faultsOf(0, 30), {{true, false, false}, true, false}},
      {"phi 1", faultsOf(1, 30), {{false, false, true}, true, false}},
      {"identical faults", std::vector<FaultSlip>(20, random20[3]), {{false, false, false}, false, false}},
      {"vertical strike-slip", vertical, {{false, false, false}, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto solution = InvertStress(c.faults, InversionMethod::BestFit);
    ASSERT_TRUE(solution.has_value());
    EXPECT_EQ(solution->determined.axes, c.bestFit.axes);
    EXPECT_EQ(solution->determined.phi, c.bestFit.phi);
    EXPECT_EQ(solution->determined.directions, c.bestFit.directions);
    if (c.bestFit.Nothing()) {
      const auto linear = InvertStress(c.faults, InversionMethod::Linear);
      ASSERT_TRUE(linear.has_value());  // the least-squares solution of least norm
      EXPECT_TRUE(linear->determined.Nothing());
    }
  }
}

// Planes that share a strike leave the stress along it free: the linear
// system loses a rank, and neither method claims every axis.
TEST(StressInversion, PlanesSharingAStrikeLeaveAnAxisFree) {
  Random random(8);
  const StressMatrix tensor = ReducedTensor(synthetic::RandomStress(random));
  std::vector<FaultSlip> faults;
  for (int i = 0; i < 20; ++i) {
    const double dip = 10 + 150.0 * random.Uniform();
    const Eigen::Vector3d n = ToEigen(dip <= 90 ? HangingWallNormal(135, dip) : HangingWallNormal(315, 180 - dip));
    faults.push_back({ToSpace(n), ToSpace(DrivingShear(tensor, n).normalized())});
  }
  for (const InversionMethod method : {InversionMethod::Linear, InversionMethod::BestFit}) {
    const auto solution = InvertStress(faults, method);
    ASSERT_TRUE(solution.has_value());
    EXPECT_FALSE(solution->determined.All()) << MethodName(method);
  }
}

TEST(StressInversion, NeedsFourFaults) {
  Random random(1);
  const auto slips = SlipsOfRecords(synthetic::FaultsOf(synthetic::RandomStress(random), 3, random));
  EXPECT_FALSE(InvertStress(slips, InversionMethod::Linear));
  EXPECT_FALSE(InvertStress(slips, InversionMethod::BestFit));
}

// Michael's nine Dixie Valley faults as a field book: the reference results
// of his program, and an independent least-squares solution of the book.
TEST(StressInversion, LinearMatchesTheDixieValleyReference) {
  FaultDocument document;
  ASSERT_TRUE(document.Load(ANALYSIS_DATA "/dixie-valley.txt", Options{}).Loaded());
  const StressAnalysis analysis =
      AnalyseStress(document.Records(), document.FaultCount(), {InversionMethod::Linear, 0, 1, {}});
  ASSERT_EQ(analysis.faults.faults.size(), 9u);
  ASSERT_TRUE(analysis.solution.has_value());
  const TrendPlunge expected[] = {{118.05, 72.98}, {238.42, 8.79}, {330.70, 14.45}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_LE(AngleBetweenLines(analysis.solution->axes[k], LineVector(expected[k].trend, expected[k].plunge)), 0.1);
  }
  EXPECT_NEAR(analysis.solution->phi, 0.2164, 0.002);
  const double misfits[] = {1.8, 9.0, 8.0, 3.2, 0.6, 0.4, 1.4, 0.4, 5.5};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(analysis.solution->misfits[i], misfits[i], 0.1) << "fault " << i + 1;
  EXPECT_NEAR(analysis.solution->meanMisfit, 3.36, 0.05);
}

}  // namespace
}  // namespace kelvane
