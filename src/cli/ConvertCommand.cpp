#include "cli/ConvertCommand.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <thread>

#include "cli/ConvertInput.h"
#include "cli/HeapSetUp.h"
#include "cli/ManyInputs.h"
#include "cli/OutputDirectory.h"
#include "cli/OutputFiles.h"
#include "document/FailureReason.h"
#include "files/SameFile.h"

namespace kelvane {

namespace {

int UsageError(std::ostream& err, const std::string& problem) {
  err << "kelvane-convert: " << problem << '\n' << UsageText() << "Try kelvane-convert --help for more.\n";
  return 2;
}

// A single input tells its outcome at once: standard output as it comes,
// each note on a line of standard error naming the input.
class ImmediateReport : public InputReport {
 public:
  ImmediateReport(const std::string& input, std::ostream& out, std::ostream& err)
      : input_(input), out_(out), err_(err) {}
  bool Output(std::string_view bytes) override {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out_.flush();
    return static_cast<bool>(out_);
  }
  void Note(const std::string& note) override { err_ << Shown(input_) << ": " << note << '\n'; }

 private:
  const std::string& input_;
  std::ostream& out_;
  std::ostream& err_;
};

// One of many inputs keeps its outcome for the loop that reports them in input order.
class GatheredReport : public InputReport {
 public:
  bool Output(std::string_view bytes) override {
    output_ += bytes;
    return true;
  }
  void Note(const std::string& note) override { notes_ += (notes_.empty() ? "" : "; ") + note; }
  // A failure's report names its input; with --check, a record with an error fails the input.
  InputOutcome Outcome(const std::string& input, InputResult result) {
    if (!result.failure.empty()) return {false, result.records, std::move(result.failure), std::move(output_)};
    if (result.hasErrors) return {false, result.records, Shown(input) + ": " + notes_, std::move(output_)};
    return {true, result.records, std::move(notes_), std::move(output_)};
  }

 private:
  std::string output_;
  std::string notes_;
};

// Two outputs of one run that are one file would keep only the last: a usage error.
std::string OutputsThatAreOneFile(const Invocation& call) {
  const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
      {"-o", &call.output}, {"--plot", &call.plot}, {"--stress", &call.stress}, {"--density", &call.density}};
  for (std::size_t i = 0; i < std::size(outputs); ++i)
    for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
      const auto& [firstOption, first] = outputs[i];
      const auto& [secondOption, second] = outputs[j];
      if (!*first || !*second || **first == "-" || **second == "-") continue;
      if (SameOutputFile(**first, **second))
        return std::string(firstOption) + ' ' + **first + " and " + secondOption + ' ' + **second +
               " would write one file";
    }
  return {};
}

// An output that names the input file would replace the field notations.
bool RefuseInputAsOutput(const Invocation& call, std::ostream& err) {
  const std::string& given = call.inputs.front();
  const std::string input = given == "-" ? "/dev/stdin" : given;
  for (const std::optional<std::string>& output : {call.output, call.plot, call.stress, call.density}) {
    if (!output || *output == "-" || !IsSameFile(input, *output)) continue;
    err << CannotWrite(*output) << ": it is the input file\n";
    return true;
  }
  return false;
}

int RunOne(const Invocation& call, std::ostream& out, std::ostream& err) {
  if (const std::string problem = OutputsThatAreOneFile(call); !problem.empty()) return UsageError(err, problem);
  if (RefuseInputAsOutput(call, err)) return 1;
  const std::string& input = call.inputs.front();
  ImmediateReport report(input, out, err);
  const InputResult result = ConvertInput(call, input, TargetsOf(call), report);
  if (!result.failure.empty()) {
    err << result.failure << '\n';
    return 1;
  }
  if (call.check) return result.hasErrors ? 1 : 0;
  if (!result.problemSummary.empty())
    err << Shown(input) << ": " << result.problemSummary << "; kelvane-convert --check lists them\n";
  return 0;
}

// The first component of `path` that is a symbolic link to nothing, or empty.
std::filesystem::path DanglingLinkIn(const std::filesystem::path& path) {
  std::filesystem::path prefix;
  for (const auto& part : path) {
    prefix /= part;
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(prefix, error)) &&
        !std::filesystem::exists(prefix, error))
      return prefix;
  }
  return {};
}

bool MakeFolder(const std::string& folder, std::ostream& err) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error || std::filesystem::is_directory(folder)) return true;
  err << "Cannot make the folder " << folder << ": ";
  if (const std::filesystem::path link = DanglingLinkIn(folder); !link.empty()) {
    std::filesystem::path target = std::filesystem::read_symlink(link, error);
    err << (link == folder ? std::string("it") : link.string()) << " is a symbolic link to " << target.string()
        << ", which does not exist\n";
  } else {
    err << error.message() << '\n';
  }
  return false;
}

// Inputs at a time: as asked, at most MostJobs; one per core by default.
int JobsFor(const Invocation& call, std::ostream& err) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int jobs = call.jobs.value_or(std::min(cores, MostJobs));
  if (jobs <= MostJobs) return jobs;
  err << "kelvane-convert: -j " << jobs << " is more than " << MostJobs << " inputs at a time; converting "
      << MostJobs << " at a time\n";
  return MostJobs;
}

// Several inputs, into an output folder or checked, on the jobs asked for.
int RunMany(const Invocation& call, std::ostream& out, std::ostream& err, bool errIsTerminal) {
  std::optional<std::vector<std::string>> outputs;
  if (call.outputDirectory) {
    std::string problem;
    outputs = OutputPathsFor(call.inputs, *call.outputDirectory, call.format.value_or(OutputChoice{}).Extension(),
                             problem);
    if (!outputs) return UsageError(err, problem);
    if (!MakeFolder(*call.outputDirectory, err)) return 1;
  }
  return RunForEachInput(
      call.inputs, JobsFor(call, err),
      [&](std::size_t i) {
        GatheredReport report;
        InputTargets targets;
        if (outputs) targets.table = (*outputs)[i];
        return report.Outcome(call.inputs[i], ConvertInput(call, call.inputs[i], targets, report));
      },
      out, err, errIsTerminal);
}

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
  std::string problem;
  const auto call = ParseArguments(arguments, problem);
  if (!call) return UsageError(err, problem);
  if (call->help) {
    out << UsageText() << HelpText();
    return 0;
  }
  if (call->version) {
    out << "kelvane-convert " KELVANE_VERSION "\n";
    return 0;
  }
  SetUpHeapForOneShortRun();
  const bool many = call->outputDirectory || call->inputs.size() > 1;
  return many ? RunMany(*call, out, err, errIsTerminal) : RunOne(*call, out, err);
}

}  // namespace

int RunConvert(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
  try {
    return Run(arguments, out, err, errIsTerminal);
  } catch (...) {  // each input names its own failures; this is what is left, such as memory for the arguments
    err << "kelvane-convert: " << ReasonOfCurrentException() << '\n';
    return 1;
  }
}

}  // namespace kelvane
