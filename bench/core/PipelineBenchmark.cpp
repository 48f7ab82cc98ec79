// Records per second of each load stage and of the whole headless pipeline
// (load, then format the grid as a save would), on a generated file of the
// largest size a load accepts.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "MixedInput.h"
#include "conversion/ConversionPass.h"
#include "presentation/OutputFormats.h"
#include "presentation/ShowRecords.h"
#include "document/FaultDocument.h"
#include "records/SplitLines.h"
#include "files/FileReading.h"
#include "records/TextLines.h"

namespace kelvane {
namespace {

// The mixed input, written once to a file that is removed at exit.
class MixedFile {
 public:
  // mkstemp replaces the six X characters in place, so the pattern has to be a writable array. It
  // also creates the file, and its descriptor is closed at once because the text is written
  // through a stream that opens the same path.
  MixedFile() {
    char pattern[] = "/tmp/kelvane-bench-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd >= 0) ::close(fd);
    path_ = pattern;
    const std::string text = MakeMixedInput(MaximumLines);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a benchmark reads the path. Binary mode keeps the generated line ends as they are.
    std::ofstream(path_, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  ~MixedFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The file is made on the first call and shared by all benchmarks here; as a static it lives until
// exit, when its destructor removes it.
const std::string& MixedPath() {
  static const MixedFile file;
  return file.Path();
}

// The state after each stage of one load, as the next stage starts from it.
struct Stages {
  std::vector<std::string> lines;
  RecordTable split;
  RecordTable converted;
  ResultGrid grid;
  int faultCount = 0;
};

// Runs the stages once, on the first call, in the order of a load: the counts from the split size
// the grid before ShowRecords fills it.
const Stages& LoadedStages() {
  static const Stages stages = [] {
    Stages s;
    s.lines = SplitIntoLines(ReadTextFile(MixedPath(), MaximumLines).text);
    s.faultCount = SplitLines(s.lines, s.split);
    s.grid.NumberRecordRows(static_cast<int>(s.lines.size()), s.faultCount);
    // ConvertRecords works in place, so the split records are kept apart from the converted ones
    // for Convert to start from.
    s.converted = s.split;
    ConvertRecords(s.converted, s.faultCount, Options{});
    ShowRecords(s.converted, s.faultCount, Options{}, s.grid);
    return s;
  }();
  return stages;
}

void CountRecords(benchmark::State& state) {
  // The count is of one iteration; the flag multiplies it by the iterations and divides by the
  // time. 30,000 records in each of 10 iterations that take 2 s together give 150,000 records/s.
  state.counters["records/s"] =
      benchmark::Counter(LoadedStages().faultCount, benchmark::Counter::kIsIterationInvariantRate);
}

void ReadAndSplit(benchmark::State& state) {
  for (auto _ : state) {
    // A new table and grid in each iteration put their allocation into the measured time.
    RecordTable records;
    ResultGrid grid;
    const auto lines = SplitIntoLines(ReadTextFile(MixedPath(), MaximumLines).text);
    const int faultCount = SplitLines(lines, records);
    grid.NumberRecordRows(static_cast<int>(lines.size()), faultCount);
    benchmark::DoNotOptimize(faultCount);
  }
  CountRecords(state);
}

void Convert(benchmark::State& state) {
  const Stages& stages = LoadedStages();
  RecordTable records;
  for (auto _ : state) {
    // Without a fresh copy the second iteration would convert records that are already converted.
    // The copy itself is kept out of the time.
    state.PauseTiming();
    records = stages.split;
    state.ResumeTiming();
    ConvertRecords(records, stages.faultCount, Options{});
    benchmark::ClobberMemory();
  }
  CountRecords(state);
}

void Display(benchmark::State& state) {
  const Stages& stages = LoadedStages();
  // ShowRecords writes to its grid and the shared stages are const, hence the copy. It is made
  // once, so later iterations overwrite cells that are already filled.
  ResultGrid grid = stages.grid;
  for (auto _ : state) {
    ShowRecords(stages.converted, stages.faultCount, Options{}, grid);
    benchmark::ClobberMemory();
  }
  CountRecords(state);
}

void Format(benchmark::State& state, OutputFormat format) {
  for (auto _ : state) benchmark::DoNotOptimize(FormatGrid(LoadedStages().grid, format));
  CountRecords(state);
}

void WholePipeline(benchmark::State& state) {
  for (auto _ : state) {
    FaultDocument document;
    document.Load(MixedPath(), Options{});
    benchmark::DoNotOptimize(FormatGrid(document.Grid(), OutputFormat::TextTable));
  }
  CountRecords(state);
  state.SetLabel(std::to_string(LoadedStages().faultCount) + " records");
}

BENCHMARK(ReadAndSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(Convert)->Unit(benchmark::kMillisecond);
BENCHMARK(Display)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Format, table, OutputFormat::TextTable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Format, mvx, OutputFormat::FaultSlipData)->Unit(benchmark::kMillisecond);
BENCHMARK(WholePipeline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane

BENCHMARK_MAIN();
