#include <gtest/gtest.h>

#include "SyntheticPhases.h"
#include "analysis/StressAnalysis.h"

namespace kelvane {
namespace {

using synthetic::Phases;
using synthetic::WorstAxis;

// Two stresses 45 degrees apart or more, 40 faults each with 5 degrees of
// noise and 10 % random faults: both found, each fault in its own.
TEST(StressStates, SeparatesTwoPhasesWithRandomFaults) {
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const Phases p = synthetic::MakePhases(seed, 2, 40, 5, 0.1);
    const auto separation = SeparateStates(p.slips, {});
    ASSERT_TRUE(separation.has_value());
    ASSERT_EQ(separation->states.size(), 2u);
    for (const PrincipalStress& truth : p.truth) {
      const auto nearest = std::min_element(separation->states.begin(), separation->states.end(),
                                            [&](const auto& a, const auto& b) { return WorstAxis(a, truth) < WorstAxis(b, truth); });
      EXPECT_LE(WorstAxis(*nearest, truth), 10);
      EXPECT_NEAR(nearest->phi, truth.phi, 0.15);
    }
    int own = 0, phased = 0;
    for (std::size_t i = 0; i < p.slips.size(); ++i) {
      if (p.labels[i] < 0) continue;
      ++phased;
      const int state = separation->assignment[i];
      own += state >= 0 && WorstAxis(separation->states[static_cast<std::size_t>(state)],
                                     p.truth[static_cast<std::size_t>(p.labels[i])]) <= 10;
    }
    EXPECT_GE(own, 0.9 * phased);
    // The outliers are the faults with no state within the limit.
    for (std::size_t i = 0; i < p.slips.size(); ++i) EXPECT_EQ(separation->assignment[i] < 0, separation->misfits[i] >= 30);
  }
}

// One phase with 15 degrees of noise is one state, not two that split its scatter.
TEST(StressStates, KeepsOneNoisyPhaseAsOneState) {
  int one = 0;
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    const auto separation = SeparateStates(synthetic::MakePhases(seed, 1, 40, 15, 0).slips, {});
    ASSERT_TRUE(separation.has_value());
    one += separation->states.size() == 1;
  }
  EXPECT_GE(one, 9);  // 49 of 50 seeds in the benchmark
}

TEST(StressStates, TakesTheNumberOfStatesAndTheOutlierLimitAsked) {
  const Phases p = synthetic::MakePhases(4, 2, 40, 5, 0.1);
  const auto three = SeparateStates(p.slips, {3, 30});
  ASSERT_TRUE(three.has_value());
  EXPECT_EQ(three->states.size(), 3u);
  EXPECT_EQ(three->costs.size(), 1u);
  const auto strict = SeparateStates(p.slips, {2, 10});
  ASSERT_TRUE(strict.has_value());
  for (std::size_t i = 0; i < p.slips.size(); ++i) EXPECT_EQ(strict->assignment[i] < 0, strict->misfits[i] >= 10);
  EXPECT_GT(strict->FaultsOf(-1).size(), three->FaultsOf(-1).size());
}

// Each fault's confidence is how often a resample, separated again, puts it
// in the same state: high for the phases' faults, the same with any number
// of threads.
TEST(StressStates, BootstrapGivesEachAssignmentItsConfidence) {
  const Phases p = synthetic::MakePhases(5, 2, 30, 5, 0.1);
  const auto separation = SeparateStates(p.slips, {});
  ASSERT_TRUE(separation.has_value());
  ASSERT_EQ(separation->states.size(), 2u);
  const auto one = BootstrapStates(p.slips, *separation, 30, 20, 7, 1);
  const auto two = BootstrapStates(p.slips, *separation, 30, 20, 7, 2);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->assignment, two->assignment);
  EXPECT_EQ(one->requested, 20);
  ASSERT_EQ(one->states.size(), 2u);
  double phased = 0, sum = 0;
  for (std::size_t i = 0; i < p.slips.size(); ++i) {
    EXPECT_GE(one->assignment[i], 0);
    EXPECT_LE(one->assignment[i], 1);
    if (p.labels[i] >= 0) sum += one->assignment[i], ++phased;
  }
  EXPECT_GT(sum / phased, 0.85);
  for (const auto& state : one->states) {
    EXPECT_LT(state.axisAngles[0], 20);
    EXPECT_EQ(state.resampled.size(), static_cast<std::size_t>(one->resamples));
  }
}

// The README's worked example is the file the test code makes, and separates as it says.
TEST(StressStates, TheWorkedExampleIsWhatTheTestCodeMakes) {
  FILE* file = std::fopen(ANALYSIS_DATA "/../../docs/two-phases.txt", "rb");
  ASSERT_NE(file, nullptr);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  EXPECT_EQ(text, synthetic::TwoPhaseExample());
}

}  // namespace
}  // namespace kelvane
