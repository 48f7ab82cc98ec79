#include "cli/ConvertInput.h"

#include <unistd.h>

#include "analysis/AnalysisNet.h"
#include "analysis/DensityTable.h"
#include "analysis/MohrFigure.h"
#include "analysis/StressReport.h"
#include "cli/PngModuleLoader.h"
#include "document/FailureReason.h"
#include "document/ProblemCounts.h"
#include "files/AtomicFile.h"
#include "stereonet/StereonetExport.h"

namespace kelvane {

namespace {

// What -o writes: --format, else the choice by the output's extension.
OutputChoice ChoiceFor(const Invocation& call, const std::string& target) {
  return call.format.value_or(target == "-" ? OutputChoice{}
                                            : *OutputChoiceForFileName(target, OfferedOutputs::Any));
}

// Each problem is kept where it is listed (--check) or written (the tables'
// problems column); otherwise their counts are enough for the summary.
ProblemDetail DetailNeeded(const Invocation& call, const std::optional<OutputChoice>& written) {
  const bool named = written && written->exchange && written->exchange->writesEveryRecord;
  return call.check || named ? ProblemDetail::Each : ProblemDetail::CountsOnly;
}

// Opens INPUT, a field book or another program's file. "-" is the standard
// input as the program was given it, read from where it stands. A failure's
// message says how to name a table's columns where that is what failed.
OpenedInput Open(FaultDocument& document, const std::string& name, const Invocation& call) {
  OpenedInput opened = name == "-" ? OpenInputFrom(document, STDIN_FILENO, name, call.input, call.options)
                                   : OpenInput(document, name, name, call.input, call.options);
  if (opened.header)
    opened.outcome.message += "; name the columns with --columns dip_direction=N,dip=N,trend=N,plunge=N,sense=N";
  return opened;
}

// Every problem in line order, as compilers print theirs.
std::string ProblemLines(const ProblemList& problems, const std::string& input) {
  std::string lines;
  for (const Problem& problem : problems.All())
    lines += Shown(input) + ':' + std::to_string(problem.line) + ':' + std::to_string(problem.column) + ": " +
             std::string(SeverityName(problem.severity)) + ": " + problem.message + " [" + std::string(problem.code) +
             "]\n";
  return lines;
}

// Writes bytes to a file atomically, or to standard output for "-"; false with `failure` set.
bool WriteTo(const std::string& target, const std::string& bytes, InputReport& report, std::string& failure) {
  std::string error;
  if (target == "-" ? report.Output(bytes) : WriteFileAtomically(target, bytes, error)) return true;
  failure = CannotWrite(target) + (target == "-" ? "" : ": " + error);
  return false;
}

bool NeedsAnalysis(const Invocation& call, const InputTargets& targets) {
  return targets.stress || targets.density || (targets.plot && call.plotKind != PlotKind::Net);
}

// The analysis the outputs need. A table's state column needs only the
// separation, not its bootstrap, and runs on one thread beside other inputs.
StressAnalysis AnalysisFor(const Invocation& call, const InputTargets& targets, const FaultDocument& document) {
  if (NeedsAnalysis(call, targets)) return AnalyseStress(document.Records(), document.FaultCount(), call.request);
  if (!targets.table || !call.request.states) return {};
  StressRequest request = call.request;
  request.resamples = 0;
  return AnalyseStress(document.Records(), document.FaultCount(), request, 1);
}

// Each record's stress state for the tables' column (index: record number),
// when states were asked for and found.
std::optional<std::vector<std::optional<int>>> RecordStates(const StressAnalysis& analysis, int faultCount) {
  if (!analysis.states) return std::nullopt;
  std::vector<std::optional<int>> states(static_cast<std::size_t>(faultCount) + 1);
  for (std::size_t i = 0; i < analysis.faults.faults.size(); ++i)
    states[static_cast<std::size_t>(analysis.faults.faults[i].recordNumber)] = analysis.states->assignment[i] + 1;
  return states;
}

bool NeedsSolution(const Invocation& call, const InputTargets& targets) {
  return targets.stress || (targets.plot && (call.plotKind == PlotKind::Stress || call.plotKind == PlotKind::Mohr));
}

// The figure that --plot draws, by its kind.
DrawingFunction Figure(const Invocation& call, const FaultDocument& document, const StressAnalysis& analysis) {
  if (call.plotKind == PlotKind::Mohr) {
    return [figure = BuildMohrFigure(analysis)](StereonetCanvas& canvas, double width, double height) {
      DrawMohr(figure, {}, MohrFrame::Fit(figure, width, height), canvas);
    };
  }
  if (call.plotKind == PlotKind::Net)
    return StereonetDrawingOf(StereonetPicture(document.Records(), document.FaultCount(), call.stereonet));
  AnalysisNetOptions options;
  options.settings = call.stereonet;
  const bool pt = call.plotKind == PlotKind::PAndT;
  options.ptAxes = pt;
  options.stress = call.plotKind == PlotKind::Stress;
  if (pt) options.contours = {ContourData::PAxes, ContourData::TAxes};
  if (call.plotKind == PlotKind::Dihedra) options.contours = {ContourData::Dihedra};
  return [net = BuildAnalysisNet(analysis, document.Records(), document.FaultCount(), options)](
             StereonetCanvas& canvas, double width, double height) {
    DrawAnalysisNet(net, {}, width, height, canvas);
  };
}

bool WritePlot(const Invocation& call, const std::string& target, const FaultDocument& document,
               const StressAnalysis& analysis, std::string& failure) {
  const bool mohr = call.plotKind == PlotKind::Mohr;
  const int width = mohr ? MohrExportWidth : ExportedStereonetSide;
  const int height = mohr ? MohrExportHeight : ExportedStereonetSide;
  std::string error;
  if (ExportDrawing(target, width, height, Figure(call, document, analysis), mohr ? "Mohr diagram" : "stereonet",
                    ModulePngEncoder(), error))
    return true;
  failure = CannotWrite(target) + ": " + error;
  return false;
}

// The steps of ConvertInput; `step` names the one that runs, for the message of an error that escapes it.
InputResult Convert(const Invocation& call, const std::string& input, const InputTargets& targets,
                    InputReport& report, std::string& step) {
  InputResult result;
  const auto choice = targets.table ? std::optional(ChoiceFor(call, *targets.table)) : std::nullopt;
  FaultDocument document(DetailNeeded(call, choice));
  const OpenedInput opened = Open(document, input, call);
  if (!opened.outcome.Loaded()) {
    result.failure = opened.outcome.message;
    return result;
  }
  if (opened.layout) report.Note(opened.Summary());
  result.records = document.FaultCount();
  step = CannotWrite("-");
  if (call.check) {
    if (!report.Output(ProblemLines(document.Problems(), input))) {
      result.failure = CannotWrite("-");
      return result;
    }
    report.Note(ProblemCounts(document.Problems()));
    result.hasErrors = document.Problems().Count(Severity::Error) > 0;
  }
  step = "Cannot invert the stress";
  const StressAnalysis analysis = AnalysisFor(call, targets, document);
  if (targets.table) {
    step = CannotWrite(*targets.table);
    std::string error;
    const auto states = RecordStates(analysis, document.FaultCount());
    const auto rendered = Render(*choice, document, input, error, states ? &*states : nullptr);
    if (!rendered) {
      result.failure = CannotWrite(*targets.table) + ": " + error;
      return result;
    }
    if (!rendered->leftOut.empty()) report.Note(rendered->leftOut);
    if (!WriteTo(*targets.table, rendered->bytes, report, result.failure)) return result;
  }
  // The report says why there is no stress as well as any message could, so
  // it is written before the failure is reported.
  if (targets.stress) {
    step = CannotWrite(*targets.stress);
    if (!WriteTo(*targets.stress, StressReportFor(*targets.stress, analysis), report, result.failure)) return result;
  }
  if (targets.density) {
    step = CannotWrite(*targets.density);
    const std::string table = DensityTableCsv(analysis, document.Records(), document.FaultCount(),
                                              DensityMethod::ExponentialKamb, call.stereonet.projection);
    if (!WriteTo(*targets.density, table, report, result.failure)) return result;
  }
  if (NeedsSolution(call, targets) && !analysis.solution) {
    result.failure = "Cannot invert the stress: " + analysis.problem;
    return result;
  }
  if (targets.plot) {
    step = CannotWrite(*targets.plot);
    if (!WritePlot(call, *targets.plot, document, analysis, result.failure)) return result;
  }
  // A problem of no record (a NUL byte that ended the text) is told even
  // without --check: the records after it were never read.
  if (!call.check)
    for (const Problem& problem : document.Problems().All())
      if (problem.recordNumber == 0) report.Note(std::string(SeverityName(problem.severity)) + ": " + problem.message);
  result.problemSummary = RecordsWithProblems(document.Problems());
  return result;
}

}  // namespace

std::string Shown(const std::string& input) { return input == "-" ? "<stdin>" : input; }

InputTargets TargetsOf(const Invocation& call) { return {call.output, call.plot, call.stress, call.density}; }

std::string CannotWrite(const std::string& target) {
  return target == "-" ? "Cannot write the standard output" : "Cannot write the file " + target;
}

InputResult ConvertInput(const Invocation& call, const std::string& input, const InputTargets& targets,
                         InputReport& report) {
  std::string step = "Cannot open the file " + input;
  try {
    return Convert(call, input, targets, report, step);
  } catch (...) {  // such as memory running short, or a library's error
    InputResult result;
    result.failure = step + ": " + ReasonOfCurrentException();
    return result;
  }
}

}  // namespace kelvane
