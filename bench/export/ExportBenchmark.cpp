// Each exchange format's export of the largest file a load accepts: the
// exported faults computed from the loaded records and the file's bytes made
// (the atomic save that follows is the same for every format).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "MixedInput.h"
#include "export/ExportFormats.h"

namespace kelvane {
namespace {

// Loads the generated file once for all benchmarks here. The document is all that the exports are
// given, so the temporary file can go as soon as Load returns.
const FaultDocument& LoadedMixedFile() {
  static const FaultDocument document = [] {
    char pattern[] = "/tmp/kelvane-export-bench-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd >= 0) ::close(fd);
    const std::string text = MakeMixedInput(MaximumLines);
    // The unnamed stream closes at the end of the statement, which puts all bytes in the file
    // before Load opens it.
    std::ofstream(pattern, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    FaultDocument loaded;
    loaded.Load(pattern, Options{});
    std::remove(pattern);
    return loaded;
  }();
  return document;
}

void Export(benchmark::State& state, std::string_view key) {
  const FaultDocument& document = LoadedMixedFile();
  // The key has to be one that ExportFormatNamed knows, since its result is dereferenced directly.
  // The lookup stands before the loop and is not timed.
  const ExportFormat& format = *ExportFormatNamed(key);
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(ExportDocument(format, document, "mixed", error));
  // The records of one iteration, turned into a rate over all iterations, so formats can be
  // compared whatever number of iterations each ran.
  state.counters["records/s"] =
      benchmark::Counter(document.FaultCount(), benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(std::to_string(document.FaultCount()) + " records");
}

// Times the computing of the exported faults without any format's bytes, once for each level of
// detail, to set beside the times of Export.
void ExportedFaultsAlone(benchmark::State& state, FaultDetail detail) {
  const FaultDocument& document = LoadedMixedFile();
  for (auto _ : state) benchmark::DoNotOptimize(ExportFaults(document, detail));
}

BENCHMARK_CAPTURE(ExportedFaultsAlone, basic, FaultDetail::Basic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportedFaultsAlone, axes_and_problems, FaultDetail::WithAxesAndProblems)
    ->Unit(benchmark::kMillisecond);
// The second argument becomes part of the benchmark's name, as in Export/csv, and the third is
// passed on as the key.
BENCHMARK_CAPTURE(Export, csv, "csv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, xlsx, "xlsx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, fpl, "fpl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, rgf, "rgf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, sat, "sat")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, slk, "slk")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, sdr, "sdr")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane

BENCHMARK_MAIN();
