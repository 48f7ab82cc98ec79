// Opening a 30,000-row file of another program in the converter's way: the
// file read, each row written as a field-book line, and that field book
// loaded (split, converted, displayed, its problems counted). The rows are
// the exports of the generated mixed file, repeated to 30,000; "import
// alone" is the reader without the load that follows it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "MixedInput.h"
#include "export/ExportFormats.h"
#include "import/ForeignInput.h"
#include "records/TextLines.h"

namespace kelvane {
namespace {

constexpr int Rows = 30000;

// The export in `key` of the generated file, its rows repeated to Rows, in a temporary file.
std::string ForeignFile(std::string_view key) {
  std::string error;
  const std::string exported = ExportDocument(*ExportFormatNamed(key), LargeMixedDocument(), "mixed", error)->bytes;
  const std::vector<std::string> lines = SplitIntoLines(exported);
  std::string text = lines.front() + "\r\n";
  for (int row = 0; row < Rows; ++row) text += lines[1 + static_cast<std::size_t>(row) % (lines.size() - 1)] + "\r\n";
  const std::string path = "/tmp/kelvane-import-bench." + std::string(key);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

void Open(benchmark::State& state, std::string_view key) {
  const std::string path = ForeignFile(key);
  FaultDocument document(ProblemDetail::CountsOnly);  // as a plain conversion keeps them
  for (auto _ : state) {
    const OpenedInput opened = OpenInput(document, path, path, {}, Options{});
    if (!opened.outcome.Loaded()) state.SkipWithError(opened.outcome.message.c_str());
  }
  state.counters["rows/s"] = benchmark::Counter(Rows, benchmark::Counter::kIsIterationInvariantRate);
  std::remove(path.c_str());
}

void ImportAlone(benchmark::State& state, std::string_view key) {
  const std::string path = ForeignFile(key);
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const ForeignLayout& layout = *ForeignLayoutNamed(key);
  for (auto _ : state) benchmark::DoNotOptimize(layout.read(bytes, {path, '.', std::nullopt}));
  std::remove(path.c_str());
}

BENCHMARK_CAPTURE(Open, csv, "csv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Open, fpl, "fpl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportAlone, csv, "csv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportAlone, fpl, "fpl")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane

BENCHMARK_MAIN();
