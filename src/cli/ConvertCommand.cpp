#include "cli/ConvertCommand.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <thread>

#include "cli/ConvertInput.h"
#include "cli/HeapSetUp.h"
#include "cli/ManyInputs.h"
#include "cli/OutputDirectory.h"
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
  ImmediateReport(const std::string& input, std::ostream& out, std::ostream& err) : input_(input), out_(out), err_(err) {}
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

// An output that names the input file would replace the field notations.
bool RefuseInputAsOutput(const Invocation& call, std::ostream& err) {
  const std::string& given = call.inputs.front();
  const std::string input = given == "-" ? "/dev/stdin" : given;
  for (const std::optional<std::string>& output : {call.output, call.plot, call.stress}) {
    if (!output || *output == "-" || !IsSameFile(input, *output)) continue;
    err << "Cannot write the file " << *output << ": it is the input file\n";
    return true;
  }
  return false;
}

int RunOne(const Invocation& call, std::ostream& out, std::ostream& err) {
  if (RefuseInputAsOutput(call, err)) return 1;
  const std::string& input = call.inputs.front();
  ImmediateReport report(input, out, err);
  const InputResult result = ConvertInput(call, input, {call.output, call.plot, call.stress}, report);
  if (!result.failure.empty()) {
    err << result.failure << '\n';
    return 1;
  }
  if (call.check) return result.hasErrors ? 1 : 0;
  if (!result.problemSummary.empty())
    err << Shown(input) << ": " << result.problemSummary << "; kelvane-convert --check lists them\n";
  return 0;
}

// Inputs at a time: as asked, one per core by default.
int JobsFor(const Invocation& call) {
  return call.jobs.value_or(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

// Several inputs, into an output folder or checked, on the jobs asked for.
int RunMany(const Invocation& call, std::ostream& out, std::ostream& err, bool errIsTerminal) {
  std::optional<std::vector<std::string>> outputs;
  if (call.outputDirectory) {
    std::string problem;
    outputs = OutputPathsFor(call.inputs, *call.outputDirectory, call.format.value_or(OutputChoice{}).Extension(),
                             problem);
    if (!outputs) return UsageError(err, problem);
    std::error_code error;
    std::filesystem::create_directories(*call.outputDirectory, error);
    if (error && !std::filesystem::is_directory(*call.outputDirectory)) {
      err << "Cannot make the folder " << *call.outputDirectory << ": " << error.message() << '\n';
      return 1;
    }
  }
  return RunForEachInput(
      call.inputs, JobsFor(call),
      [&](std::size_t i) {
        GatheredReport report;
        InputTargets targets;
        if (outputs) targets.table = (*outputs)[i];
        return report.Outcome(call.inputs[i], ConvertInput(call, call.inputs[i], targets, report));
      },
      out, err, errIsTerminal);
}

}  // namespace

int RunConvert(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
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

}  // namespace kelvane
