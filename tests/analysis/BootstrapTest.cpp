#include <gtest/gtest.h>

#include "SyntheticFaults.h"
#include "analysis/StressAnalysis.h"

#include <algorithm>
#include <map>

namespace kelvane {
namespace {

std::vector<FaultSlip> NoisyFaults(std::uint64_t seed, int count) {
  synthetic::Random random(seed);
  const RecordTable records = synthetic::FaultsOf(synthetic::RandomStress(random), count, random, 10);
  return SlipsOf(CollectFaults(records, count));
}

void ExpectSame(const StressConfidence& a, const StressConfidence& b) {
  ASSERT_EQ(a.resamples, b.resamples);
  EXPECT_EQ(a.phis, b.phis);  // bit for bit
  for (int k = 0; k < 3; ++k) EXPECT_EQ(a.axisAngles[k], b.axisAngles[k]);
  EXPECT_EQ(a.phiLow, b.phiLow);
  EXPECT_EQ(a.phiHigh, b.phiHigh);
}

TEST(Bootstrap, GivesTheSameResultForASeedWhateverTheThreadCount) {
  const auto faults = NoisyFaults(4, 30);
  for (const InversionMethod method : {InversionMethod::Linear, InversionMethod::BestFit}) {
    SCOPED_TRACE(MethodName(method));
    const auto solution = InvertStress(faults, method);
    ASSERT_TRUE(solution.has_value());
    const auto one = BootstrapStress(faults, *solution, 40, 77, 1);
    ASSERT_TRUE(one.has_value());
    for (int threads : {2, 3, 8}) ExpectSame(*one, *BootstrapStress(faults, *solution, 40, 77, threads));
    EXPECT_NE(one->phis, BootstrapStress(faults, *solution, 40, 78, 2)->phis);  // another seed, other resamples
  }
}

TEST(Bootstrap, ResamplesAreFixedByTheSeedAndTheirIndex) {
  // The mapping is our own: these values (checked with an independent
  // SplitMix64 in Python) hold with any standard library.
  EXPECT_EQ(ResampleIndices(1, 0, 10), (std::vector<int>{6, 9, 4, 8, 3, 8, 8, 2, 1, 0}));
  EXPECT_EQ(ResampleIndices(1, 1, 10), (std::vector<int>{6, 4, 4, 5, 4, 2, 1, 3, 5, 9}));
  for (int i : ResampleIndices(9, 3, 500)) EXPECT_TRUE(i >= 0 && i < 500);
}

// Streams started at offsets of one another make each resample a shifted
// copy of its neighbour (19 of 20 draws shared): no run of 10 draws may
// recur in another resample, at any shift, for any of these seeds.
TEST(Bootstrap, ResamplesDrawIndependentSequences) {
  constexpr int faults = 20, resamples = 2000, run = 10;
  for (const std::uint64_t seed : {0ull, 1ull, 2ull, 0x9E3779B97F4A7C15ull}) {
    SCOPED_TRACE(seed);
    std::map<std::vector<int>, int> seen;  // each run of draws and the resample it came from
    for (int j = 0; j < resamples; ++j) {
      const std::vector<int> drawn = ResampleIndices(seed, j, faults);
      for (int at = 0; at + run <= faults; ++at) {
        const auto [where, added] = seen.emplace(std::vector<int>(drawn.begin() + at, drawn.begin() + at + run), j);
        EXPECT_TRUE(added || where->second == j) << "resamples " << where->second << " and " << j;
      }
    }
  }
}

// Four faults: most resamples draw fewer than four distinct ones, which no
// method inverts; the report counts them instead of passing over them.
TEST(Bootstrap, CountsTheResamplesItDropsAndWhy) {
  const auto faults = NoisyFaults(3, 4);
  constexpr int resamples = 300;
  int inverted = 0;
  for (int j = 0; j < resamples; ++j) {
    std::vector<int> drawn = ResampleIndices(11, j, 4);
    std::sort(drawn.begin(), drawn.end());
    inverted += std::unique(drawn.begin(), drawn.end()) == drawn.end();
  }
  ASSERT_GT(inverted, 0);
  for (const InversionMethod method : {InversionMethod::Linear, InversionMethod::BestFit}) {
    SCOPED_TRACE(MethodName(method));
    const auto solution = InvertStress(faults, method);
    ASSERT_TRUE(solution.has_value());
    const auto confidence = BootstrapStress(faults, *solution, resamples, 11);
    ASSERT_TRUE(confidence.has_value());
    EXPECT_EQ(confidence->requested, resamples);
    EXPECT_EQ(confidence->resamples, inverted);
    ASSERT_EQ(confidence->dropped.size(), 1u);
    EXPECT_EQ(confidence->dropped[0].reason, TooFewDistinctFaults);
    EXPECT_EQ(confidence->dropped[0].count, resamples - inverted);
  }
}

TEST(Bootstrap, NarrowsWithMoreFaultsAndHoldsTheSolutionsPhi) {
  const auto few = NoisyFaults(6, 15), many = NoisyFaults(6, 150);
  const auto fewSolution = InvertStress(few, InversionMethod::Linear);
  const auto manySolution = InvertStress(many, InversionMethod::Linear);
  const auto wide = BootstrapStress(few, *fewSolution, 200, 1);
  const auto narrow = BootstrapStress(many, *manySolution, 200, 1);
  ASSERT_TRUE(wide && narrow);
  EXPECT_LT(narrow->axisAngles[0], wide->axisAngles[0]);
  EXPECT_LE(narrow->phiLow, manySolution->phi);
  EXPECT_GE(narrow->phiHigh, manySolution->phi);
  EXPECT_EQ(narrow->axes.size(), 200u);
}

TEST(Bootstrap, ReportsProgressAndStopsWhenCancelled) {
  const auto faults = NoisyFaults(2, 20);
  const auto solution = InvertStress(faults, InversionMethod::Linear);
  int last = 0, calls = 0;
  ASSERT_TRUE(BootstrapStress(faults, *solution, 50, 1, 2, nullptr, [&](int done, int total) {
    EXPECT_EQ(total, 50);
    EXPECT_GT(done, last);
    last = done, ++calls;
  }));
  EXPECT_EQ(last, 50);
  EXPECT_EQ(calls, 50);
  std::atomic<bool> cancelled{false};
  int seen = 0;
  EXPECT_FALSE(BootstrapStress(faults, *solution, 1000, 1, 2, &cancelled, [&](int done, int) {
    seen = done;
    if (done == 10) cancelled = true;
  }));
  EXPECT_LT(seen, 1000);
}

}  // namespace
}  // namespace kelvane
