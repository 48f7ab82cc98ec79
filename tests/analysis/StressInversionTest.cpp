#include <gtest/gtest.h>

#include <Eigen/QR>
#include <numbers>

#include "SyntheticFaults.h"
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
      AnalyseStress(document.Records(), document.FaultCount(), {InversionMethod::Linear, 0, 1});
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
