// Time of the stress analysis at the sizes geologists bring: the best fit
// of 500 faults on one core, 1,000 bootstrap resamples of 500 faults on all
// cores, and the density grid of the 31,137 records of the large mixed file.

#include <benchmark/benchmark.h>


#include "MixedInput.h"
#include "SyntheticFaults.h"
#include "analysis/Density.h"
#include "analysis/StressAnalysis.h"
#include "document/FaultDocument.h"

namespace kelvane {
namespace {

std::vector<FaultSlip> Faults(int count) {
  synthetic::Random random(2024);
  const RecordTable records = synthetic::FaultsOf(synthetic::RandomStress(random), count, random, 10);
  return SlipsOf(CollectFaults(records, count));
}

void BestFit500(benchmark::State& state) {
  const auto faults = Faults(500);
  for (auto _ : state) benchmark::DoNotOptimize(InvertStress(faults, InversionMethod::BestFit));
}
BENCHMARK(BestFit500)->Unit(benchmark::kMillisecond)->UseRealTime();

void Linear500(benchmark::State& state) {
  const auto faults = Faults(500);
  for (auto _ : state) benchmark::DoNotOptimize(InvertStress(faults, InversionMethod::Linear));
}
BENCHMARK(Linear500)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: the number of threads.
void Bootstrap1000Of500(benchmark::State& state) {
  const auto faults = Faults(500);
  const auto solution = InvertStress(faults, InversionMethod::BestFit);
  for (auto _ : state)
    benchmark::DoNotOptimize(BootstrapStress(faults, *solution, 1000, 1, static_cast<int>(state.range(0))));
}
BENCHMARK(Bootstrap1000Of500)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Argument: 0 the exponential Kamb method, 1 Kamb's counting circle.
void DensityOfTheLargeFile(benchmark::State& state) {
  const FaultDocument& document = LargeMixedDocument();
  const auto poles = PlanePoles(document.Records(), document.FaultCount());
  const auto method = state.range(0) == 0 ? DensityMethod::ExponentialKamb : DensityMethod::KambCircle;
  for (auto _ : state) {
    const DensityGrid grid = DensityOnNet(poles, method, ProjectionKind::EqualArea);
    benchmark::DoNotOptimize(DensityContours(grid));
  }
  state.counters["lines"] = static_cast<double>(poles.size());
}
BENCHMARK(DensityOfTheLargeFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelvane

BENCHMARK_MAIN();
