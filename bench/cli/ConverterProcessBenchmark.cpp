// kelvane-convert as a script runs it, one whole process per run: the CPU
// time it takes (user and system, the benchmark's time), its peak memory, its
// page faults and how many Qt libraries it maps, for the text table of the
// benchmarks' 32,766-line file and for --help. Beside it, on the same file,
// the peer: the short Python script a geologist would write for the same
// conversion (bench/peer/convert_faults.py, Debian's /usr/bin/python3).
// Pin it to one core:
//   taskset -c 1 kelvane_converter_process_bench [benchmark flags] [CONVERTER]
// CONVERTER defaults to this build's; another one (an older build) can be
// measured the same way.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MixedInput.h"
#include "document/FaultDocument.h"

extern char** environ;

namespace kelvane {
namespace {

std::string Converter = KELVANE_CONVERT;

double Least(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

const std::string& LargeFile() {
  static const std::string path = [] {
    const auto file = std::filesystem::temp_directory_path() / "kelvane-converter-process-bench.txt";
    std::ofstream(file, std::ios::binary) << MakeMixedInput(MaximumLines);
    return file.string();
  }();
  return path;
}

struct Run {
  rusage usage{};
  bool exitedWell = false;
};

// Runs `program` with `arguments`, its standard output to /dev/null and its
// standard error to `errorFile`, with `extraEnvironment` added.
Run RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& errorFile = "/dev/null", const std::vector<std::string>& extraEnvironment = {}) {
  std::vector<std::string> texts{program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment(extraEnvironment);
  for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  Run run;
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    run.exitedWell = wait4(child, &status, 0, &run.usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// The shared objects whose names hold "libQt" that the dynamic loader opened for the run.
int QtLibrariesMapped(const std::vector<std::string>& arguments) {
  const auto log = std::filesystem::temp_directory_path() / "kelvane-converter-process-bench.log";
  RunProgram(Converter, arguments, log.string(), {"LD_DEBUG=files"});
  std::ifstream in(log);
  int count = 0;
  for (std::string line; std::getline(in, line);)
    count += line.find("file=libQt") != std::string::npos && line.find("needed by") != std::string::npos;
  std::filesystem::remove(log);
  return count;
}

// Runs `program` (the converter unless named) as a whole process per iteration.
void WholeProcess(benchmark::State& state, const std::vector<std::string>& arguments,
                  const std::string& program = Converter) {
  long peakKilobytes = 0, pageFaults = 0;
  for (auto _ : state) {
    const Run run = RunProgram(program, arguments);
    if (!run.exitedWell) {
      state.SkipWithError((program + " failed").c_str());
      return;
    }
    state.SetIterationTime(Seconds(run.usage.ru_utime) + Seconds(run.usage.ru_stime));
    peakKilobytes = run.usage.ru_maxrss;
    pageFaults = run.usage.ru_minflt + run.usage.ru_majflt;
  }
  state.counters["peak MB"] = static_cast<double>(peakKilobytes) / 1024;
  state.counters["page faults"] = static_cast<double>(pageFaults);
  if (program == Converter) state.counters["Qt libraries"] = QtLibrariesMapped(arguments);
}

void TextTable(benchmark::State& state) { WholeProcess(state, {"--format", "table", LargeFile()}); }
BENCHMARK(TextTable)->UseManualTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

// The same file converted by the peer script, right after the converter.
void PeerScript(benchmark::State& state) {
  WholeProcess(state, {KELVANE_PEER_SCRIPT, LargeFile()}, "/usr/bin/python3");
}
BENCHMARK(PeerScript)->UseManualTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

void Help(benchmark::State& state) { WholeProcess(state, {"--help"}); }
BENCHMARK(Help)->UseManualTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

// For comparison: the PNG of that file's stereonet, the one run that maps Qt.
void PlotPng(benchmark::State& state) {
  const std::string picture = LargeFile() + ".png";
  WholeProcess(state, {"--plot", picture, LargeFile()});
  std::filesystem::remove(picture);
}
BENCHMARK(PlotPng)->UseManualTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

}  // namespace
}  // namespace kelvane

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 1) kelvane::Converter = argv[1];
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(kelvane::LargeFile());
  return 0;
}
