#include "cli/ConvertCommand.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <thread>

#include "analysis/AnalysisNet.h"
#include "analysis/MohrFigure.h"
#include "analysis/StressReport.h"
#include "cli/HeapSetUp.h"
#include "cli/ManyInputs.h"
#include "cli/OutputChoice.h"
#include "cli/OutputDirectory.h"
#include "cli/PngModuleLoader.h"
#include "document/FaultDocument.h"
#include "files/AtomicFile.h"
#include "files/FileReading.h"
#include "files/SameFile.h"
#include "import/ForeignInput.h"
#include "presentation/OutputFormats.h"
#include "stereonet/StereonetExport.h"

namespace kelvane {

namespace {

constexpr const char* Usage =
    "usage: kelvane-convert [--format FORMAT] [--input-format NAME] [--columns NAME=N,...]\n"
    "                       [--precision int|float] [--convention dd|rhr|lhr]\n"
    "                       [--no-projection] [--decimal-separator C] [-o OUTPUT]\n"
    "                       [--plot PICTURE [--plot-kind net|pt|stress|mohr] [--equal-angle] [--no-net]]\n"
    "                       [--stress REPORT] [--method linear|best-fit] [--bootstrap N] [--seed S]\n"
    "                       [--check] [--misfit-limit DEGREES] [--] INPUT\n"
    "       kelvane-convert [options] --output-dir DIR [-j N] [--] INPUT...\n"
    "       kelvane-convert --check [--misfit-limit DEGREES] [options] [--] INPUT...\n"
    "       kelvane-convert --help | --version\n";

constexpr const char* Help =
    "Loads INPUT as Kelvane's File > Open does and writes what File > Save would write,\n"
    "or what File > Export Data... writes.\n"
    "  --format FORMAT          table: the TAB-separated table (the default); mvx: the\n"
    "                           fault-slip data file; or an exchange format: csv, xlsx\n"
    "                           (Excel), fpl (TectonicsFP), rgf (SG2PS), sat (SATSI),\n"
    "                           slk (Michael), sdr (strike, dip, rake); or fieldbook: the\n"
    "                           field book itself, as read or as written from another\n"
    "                           program's file. Without it, the extension of OUTPUT\n"
    "                           chooses. Records an exchange format cannot hold are left\n"
    "                           out and counted on standard error\n"
    "  --input-format NAME      read INPUT as NAME: fieldbook, csv, xlsx, fpl (TectonicsFP),\n"
    "                           rgf (SG2PS), sat (SATSI), slk (Michael), sdr (strike, dip,\n"
    "                           rake) or mvx (fault-slip data). Without it, the extension\n"
    "                           chooses (.txt and .prn are field books), else the content\n"
    "  --columns NAME=N,...     the columns of a CSV or xlsx table, counted from 1, where\n"
    "                           its header does not name them: dip_direction or strike,\n"
    "                           dip, trend, plunge and sense, or rake; remark\n"
    "  --precision int|float    angles in whole degrees, or with one decimal (the default)\n"
    "  --convention dd|rhr|lhr  the plane's azimuth as its dip direction (the default), or\n"
    "                           its strike by the right-hand or left-hand rule\n"
    "  --no-projection          keep trend/plunge striae as measured instead of projecting\n"
    "                           them onto the fault plane\n"
    "  --decimal-separator C    the decimal separator of angles and of trend/plunge\n"
    "                           numbers (default: the environment's LC_NUMERIC)\n"
    "  -o OUTPUT                the file to write; without it, or with -, standard output\n"
    "  --plot PICTURE           draw the stereonet of the loaded records into PICTURE,\n"
    "                           as File > Export Stereonet... does: SVG or PNG by its\n"
    "                           extension, 800 x 800 pixels; the table is then written\n"
    "                           only where -o names\n"
    "  --equal-angle            the stereonet in equal-angle (Wulff) projection instead of\n"
    "                           equal-area (Schmidt)\n"
    "  --no-net                 the stereonet without its 10-degree net\n"
    "  --plot-kind KIND         what --plot draws: net, the stereonet of the records (the\n"
    "                           default); pt, the P and T axes with their density contours;\n"
    "                           stress, the stress axes with their confidence cones and each\n"
    "                           fault's slip coloured by its misfit; mohr, the Mohr diagram\n"
    "  --stress REPORT          invert the faults for the stress and write the results to\n"
    "                           REPORT: JSON for a name ending in .json, else text; - for\n"
    "                           standard output; the table is then written only where -o names\n"
    "  --method linear|best-fit the inversion: Michael's linear least squares, or the\n"
    "                           best-fitting stress (the default)\n"
    "  --bootstrap N            N bootstrap resamples for the 95 % confidence of the axes and\n"
    "                           of phi (default 0: none)\n"
    "  --seed S                 the bootstrap's seed, a whole number (default 1)\n"
    "  --check                  list every problem of each INPUT on standard output as\n"
    "                           INPUT:LINE:COLUMN: SEVERITY: MESSAGE [CODE], then count\n"
    "                           them on standard error; the table is then written only\n"
    "                           where -o or --output-dir names; exit status 1 when a\n"
    "                           record has an error\n"
    "  --misfit-limit DEGREES   warn of striae more than DEGREES off their plane\n"
    "                           (default 10)\n"
    "  --output-dir DIR         convert every INPUT into DIR (made when missing), each\n"
    "                           output named after its input with the format's extension;\n"
    "                           one input that fails does not stop the others\n"
    "  -j N                     convert or check N inputs at a time (default: one per core)\n"
    "  --                       ends the options: the next argument is INPUT even if it\n"
    "                           starts with '-'\n"
    "  --help, -h               this text\n"
    "  --version                the program's name and version\n"
    "INPUT - reads standard input from where it stands. Messages name files as given.\n"
    "Exit status: 0 done, 1 input or output failure (of any input) or, with --check, a\n"
    "record with an error, 2 usage.\n";

enum class PlotKind { Net, PAndT, Stress, Mohr };

// The most resamples a bootstrap takes: a million of 500 faults is an hour.
constexpr long long MostResamples = 1000000;

struct Invocation {
  Options options;
  std::optional<OutputChoice> format;
  std::vector<std::string> inputs;
  std::optional<std::string> output;  // "-" is standard output
  std::optional<std::string> outputDirectory;
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::optional<std::string> plot;
  PlotKind plotKind = PlotKind::Net;
  StereonetSettings stereonet;
  std::optional<std::string> stress;  // "-" is standard output
  StressRequest request;
  InputChoice input;     // --input-format, --columns
  bool check = false;    // --check: list the problems of each input
  bool help = false;     // --help or -h: nothing else is done
  bool version = false;  // --version: nothing else is done
};

// The decimal separator of the environment's LC_NUMERIC, '.' when it is not
// one usable byte.
char EnvironmentDecimalSeparator() {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  char separator = '.';
  if (std::setlocale(LC_NUMERIC, "")) {
    const char* point = std::localeconv()->decimal_point;
    if (point && std::strlen(point) == 1 && IsUsableDecimalSeparator(point[0])) separator = point[0];
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  return separator;
}

// A whole number of decimal digits only that fits 64 bits.
std::optional<unsigned long long> WholeNumber(const std::string& text) {
  unsigned long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A misfit limit: a finite number of degrees, 0 or more.
std::optional<float> MisfitLimit(const std::string& text) {
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

// Parses the arguments; on a usage error returns nothing and sets `problem`.
std::optional<Invocation> Parse(const std::vector<std::string>& arguments, std::string& problem) {
  Invocation call;
  std::optional<char> separator;
  bool optionsEnded = false;  // after "--" every argument is a file name
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size()) {
        problem = "missing value after " + argument;
        return std::nullopt;
      }
      if (arguments[i + 1].empty()) {
        problem = "empty value after " + argument;
        return std::nullopt;
      }
      return arguments[++i];
    };
    auto bad = [&](const std::string& text) {
      problem = "unknown value '" + text + "' for " + argument;
      return std::nullopt;
    };
    if (argument.empty()) {
      problem = "an empty argument names no file";
      return std::nullopt;
    } else if (optionsEnded || argument == "-" || argument[0] != '-') {
      call.inputs.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      call.help = true;
      return call;
    } else if (argument == "--version") {
      call.version = true;
      return call;
    } else if (argument == "--no-projection") {
      call.options.projectStriae = false;
    } else if (argument == "--equal-angle") {
      call.stereonet.projection = ProjectionKind::EqualAngle;
    } else if (argument == "--no-net") {
      call.stereonet.showNet = false;
    } else if (argument == "--check") {
      call.check = true;
    } else if (argument == "--format" || argument == "--precision" || argument == "--convention" ||
               argument == "--decimal-separator" || argument == "-o" || argument == "--plot" ||
               argument == "--plot-kind" || argument == "--stress" || argument == "--method" ||
               argument == "--bootstrap" || argument == "--seed" || argument == "--misfit-limit" ||
               argument == "--output-dir" || argument == "-j" || argument == "--input-format" ||
               argument == "--columns") {
      const auto text = value();
      if (!text) return std::nullopt;
      if (argument == "--format") {
        call.format = OutputChoiceNamed(*text);
        if (!call.format) return bad(*text);
      } else if (argument == "--input-format") {
        call.input.fieldBook = *text == "fieldbook";
        call.input.layout = ForeignLayoutNamed(*text);
        if (!call.input.fieldBook && !call.input.layout) return bad(*text);
      } else if (argument == "--columns") {
        std::string error;
        call.input.columns = ParseColumnChoice(*text, error);
        if (!call.input.columns) {
          problem = "--columns: " + error;
          return std::nullopt;
        }
      } else if (argument == "-j") {
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), call.jobs);
        if (error != std::errc() || end != text->data() + text->size() || call.jobs < 1) return bad(*text);
      } else if (argument == "--output-dir") {
        call.outputDirectory = *text;
      } else if (argument == "--precision") {
        if (*text == "int") call.options.precision = Precision::Integer;
        else if (*text == "float") call.options.precision = Precision::Float;
        else return bad(*text);
      } else if (argument == "--convention") {
        if (*text == "dd") call.options.convention = OrientationConvention::DipDirection;
        else if (*text == "rhr") call.options.convention = OrientationConvention::RightHandRule;
        else if (*text == "lhr") call.options.convention = OrientationConvention::LeftHandRule;
        else return bad(*text);
      } else if (argument == "--decimal-separator") {
        if (text->size() != 1 || !IsUsableDecimalSeparator((*text)[0])) return bad(*text);
        separator = (*text)[0];
      } else if (argument == "--plot") {
        call.plot = *text;
      } else if (argument == "--misfit-limit") {
        const auto limit = MisfitLimit(*text);
        if (!limit) return bad(*text);
        call.options.misfitLimit = *limit;
      } else if (argument == "--plot-kind") {
        if (*text == "net") call.plotKind = PlotKind::Net;
        else if (*text == "pt") call.plotKind = PlotKind::PAndT;
        else if (*text == "stress") call.plotKind = PlotKind::Stress;
        else if (*text == "mohr") call.plotKind = PlotKind::Mohr;
        else return bad(*text);
      } else if (argument == "--stress") {
        call.stress = *text;
      } else if (argument == "--method") {
        const auto method = MethodNamed(*text);
        if (!method) return bad(*text);
        call.request.method = *method;
      } else if (argument == "--bootstrap") {
        const auto count = WholeNumber(*text);
        if (!count || *count > MostResamples) return bad(*text);
        call.request.resamples = static_cast<int>(*count);
      } else if (argument == "--seed") {
        const auto seed = WholeNumber(*text);
        if (!seed) return bad(*text);
        call.request.seed = *seed;
      } else {
        call.output = *text;
      }
    } else {
      problem = "unknown option " + argument;
      return std::nullopt;
    }
  }
  if (call.inputs.empty()) {
    problem = "no input file";
    return std::nullopt;
  }
  if (call.outputDirectory) {
    if (call.output) problem = "-o and --output-dir cannot be used together";
    else if (call.plot) problem = "--plot takes one input, without --output-dir";
    else if (call.stress) problem = "--stress takes one input, without --output-dir";
    else if (std::find(call.inputs.begin(), call.inputs.end(), "-") != call.inputs.end())
      problem = "standard input (-) has no name to write under --output-dir";
    if (!problem.empty()) return std::nullopt;
  } else if (call.inputs.size() > 1 && !call.check) {
    problem = "several input files need --output-dir or --check";
    return std::nullopt;
  } else if (call.inputs.size() > 1) {
    if (call.output) problem = "-o takes one input; several inputs are written with --output-dir";
    else if (call.plot) problem = "--plot takes one input";
    else if (call.stress) problem = "--stress takes one input";
    if (!problem.empty()) return std::nullopt;
  }
  // Without a picture, a report, a check or a folder the table goes to standard output by default.
  if (!call.outputDirectory && !call.plot && !call.stress && !call.check && !call.output) call.output = "-";
  if (call.output && call.stress && *call.output == "-" && *call.stress == "-") {
    problem = "the table and the stress report cannot both go to standard output";
    return std::nullopt;
  }
  call.options.decimalSeparator = separator ? *separator : EnvironmentDecimalSeparator();
  return call;
}

// The shared writers name a file by the part of its path after the last '/';
// the converter names it as it was given, so a script's messages say which
// of its files failed.
std::string NamedAsGiven(const std::string& message, const std::string& path) {
  const std::string byName = "Cannot write the file " + FileNameOf(path);
  if (message.rfind(byName, 0) != 0) return message;
  return "Cannot write the file " + path + message.substr(byName.size());
}

// Writes bytes to a file atomically, or to standard output for "-"; false after a message on failure.
bool WriteOutput(const std::string& target, const std::string& bytes, std::ostream& out, std::ostream& err) {
  if (target == "-") {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) err << "Cannot write the standard output\n";
    return static_cast<bool>(out);
  }
  std::string error;
  if (!WriteFileAtomically(target, bytes, error)) {
    err << NamedAsGiven(error, target) << '\n';
    return false;
  }
  return true;
}

// What -o writes: --format, else the choice by the output's extension.
OutputChoice ChoiceOf(const Invocation& call) {
  return call.format.value_or(*call.output == "-" ? OutputChoice{} : OutputChoiceForFileName(*call.output));
}

// Each problem is kept where it is listed (--check) or written (the tables'
// problems column); otherwise their counts are enough for the summary.
ProblemDetail DetailNeeded(const Invocation& call, const std::optional<OutputChoice>& written) {
  const bool named = written && written->exchange && written->exchange->writesEveryRecord;
  return call.check || named ? ProblemDetail::Each : ProblemDetail::CountsOnly;
}

// Writes what the invocation chooses to the output it names, and says which records were left out.
bool WriteTable(const FaultDocument& document, const Invocation& call, std::ostream& out, std::ostream& err) {
  const OutputChoice choice = ChoiceOf(call);
  std::string error;
  const auto rendered = Render(choice, document, call.inputs.front(), error);
  if (!rendered) {
    err << error << '\n';
    return false;
  }
  if (!rendered->leftOut.empty()) err << call.inputs.front() << ": " << rendered->leftOut << '\n';
  return WriteOutput(*call.output, rendered->bytes, out, err);
}

bool NeedsAnalysis(const Invocation& call) { return call.stress || (call.plot && call.plotKind != PlotKind::Net); }

// The figure that --plot draws, by its kind.
DrawingFunction Figure(const Invocation& call, const FaultDocument& document, const StressAnalysis& analysis) {
  if (call.plotKind == PlotKind::Mohr) {
    return [figure = BuildMohrFigure(analysis)](StereonetCanvas& canvas, double width, double height) {
      DrawMohr(figure, {}, MohrFrame::Fit(width, height), canvas);
    };
  }
  if (call.plotKind == PlotKind::Net)
    return StereonetDrawingOf(StereonetPicture(document.Records(), document.FaultCount(), call.stereonet));
  AnalysisNetOptions options;
  options.settings = call.stereonet;
  const bool pt = call.plotKind == PlotKind::PAndT;
  options.ptAxes = pt;
  options.stress = !pt;
  if (pt) options.contours = {ContourData::PAxes, ContourData::TAxes};
  return [net = BuildAnalysisNet(analysis, document.Records(), document.FaultCount(), options)](
             StereonetCanvas& canvas, double width, double height) {
    DrawAnalysisNet(net, {}, StereonetFrame::Fit(width, height), canvas);
  };
}

bool WritePlot(const Invocation& call, const FaultDocument& document, const StressAnalysis& analysis,
               std::ostream& err) {
  const bool mohr = call.plotKind == PlotKind::Mohr;
  const int width = mohr ? MohrExportWidth : ExportedStereonetSide;
  const int height = mohr ? MohrExportHeight : ExportedStereonetSide;
  std::string error;
  if (!ExportDrawing(*call.plot, width, height, Figure(call, document, analysis), mohr ? "Mohr diagram" : "stereonet",
                     ModulePngEncoder(), error)) {
    err << NamedAsGiven(error, *call.plot) << '\n';
    return false;
  }
  return true;
}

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

// How messages name an input: standard input has no name of its own.
std::string Shown(const std::string& input) { return input == "-" ? "<stdin>" : input; }

// Every problem in line order, as compilers print theirs.
std::string ProblemLines(const ProblemList& problems, const std::string& input) {
  std::string lines;
  for (const Problem& problem : problems.All())
    lines += Shown(input) + ':' + std::to_string(problem.line) + ':' + std::to_string(problem.column) + ": " +
             std::string(SeverityName(problem.severity)) + ": " + problem.message + " [" + std::string(problem.code) +
             "]\n";
  return lines;
}

// "2 errors, 1 warning, 0 notes".
std::string ProblemCounts(const ProblemList& problems) {
  auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
  return count(problems.Count(Severity::Error), "error") + ", " + count(problems.Count(Severity::Warning), "warning") +
         ", " + count(problems.Count(Severity::Note), "note");
}

// Without --check: how many records have errors and warnings, when any do.
void SummarizeProblems(const ProblemList& problems, const std::string& input, std::ostream& err) {
  const int errors = problems.RecordsWith(Severity::Error), warnings = problems.RecordsWith(Severity::Warning);
  if (errors == 0 && warnings == 0) return;
  err << Shown(input) << ": " << errors << (errors == 1 ? " record" : " records") << " with errors, " << warnings
      << (warnings == 1 ? " record" : " records") << " with warnings; kelvane-convert --check lists them\n";
}

// Opens INPUT, a field book or another program's file. "-" is the standard
// input as the program was given it, read from where it stands. A failure's
// message says how to name a table's columns where that is what failed.
OpenedInput Open(FaultDocument& document, const std::string& name, const Invocation& call) {
  OpenedInput opened = name == "-" ? OpenInputFrom(document, STDIN_FILENO, name, call.input, call.options)
                                   : OpenInput(document, name, name, call.input, call.options);
  if (opened.header) opened.outcome.message += "; name the columns with --columns dip_direction=N,dip=N,trend=N,plunge=N,sense=N";
  return opened;
}

int UsageError(std::ostream& err, const std::string& problem) {
  err << "kelvane-convert: " << problem << '\n' << Usage << "Try kelvane-convert --help for more.\n";
  return 2;
}

int RunOne(const Invocation& call, std::ostream& out, std::ostream& err) {
  if (RefuseInputAsOutput(call, err)) return 1;
  FaultDocument document(DetailNeeded(call, call.output ? std::optional(ChoiceOf(call)) : std::nullopt));
  const std::string& name = call.inputs.front();
  const OpenedInput opened = Open(document, name, call);
  if (!opened.outcome.Loaded()) {
    err << opened.outcome.message << '\n';
    return 1;
  }
  if (opened.layout) err << Shown(name) << ": " << opened.Summary() << '\n';
  if (call.check) {
    out << ProblemLines(document.Problems(), name);
    out.flush();
    err << Shown(name) << ": " << ProblemCounts(document.Problems()) << '\n';
  }
  if (call.output && !WriteTable(document, call, out, err)) return 1;
  StressAnalysis analysis;
  if (NeedsAnalysis(call)) analysis = AnalyseStress(document.Records(), document.FaultCount(), call.request);
  const bool needsSolution =
      call.stress || (call.plot && (call.plotKind == PlotKind::Stress || call.plotKind == PlotKind::Mohr));
  // The report says why there is no stress as well as any message could, so
  // it is written before the failure is reported.
  if (call.stress && !WriteOutput(*call.stress, StressReportFor(*call.stress, analysis), out, err)) return 1;
  if (needsSolution && !analysis.solution) {
    err << "Cannot invert the stress: " << analysis.problem << '\n';
    return 1;
  }
  if (call.plot && !WritePlot(call, document, analysis, err)) return 1;
  if (call.check) return document.Problems().Count(Severity::Error) > 0 ? 1 : 0;
  SummarizeProblems(document.Problems(), name, err);
  return 0;
}

// One of many inputs: its problems listed with --check, and converted into
// `output` when there is one. Messages name the files as given.
InputOutcome CheckOrConvert(const std::string& input, const std::string* output, const Invocation& call) {
  FaultDocument document(DetailNeeded(call, output ? call.format.value_or(OutputChoice{}) : std::optional<OutputChoice>()));
  const OpenedInput opened = Open(document, input, call);
  if (!opened.outcome.Loaded()) return {false, 0, opened.outcome.message, {}};
  InputOutcome outcome{true, document.FaultCount(), {}, {}};
  auto note = [&outcome](const std::string& text) {
    if (text.empty()) return;
    if (!outcome.report.empty()) outcome.report += "; ";
    outcome.report += text;
  };
  note(opened.Summary());
  if (call.check) {
    outcome.output = ProblemLines(document.Problems(), input);
    note(ProblemCounts(document.Problems()));
  }
  if (output) {
    std::string error;
    const auto rendered = Render(call.format.value_or(OutputChoice{}), document, input, error);
    if (rendered && !WriteFileAtomically(*output, rendered->bytes, error)) error = NamedAsGiven(error, *output);
    if (!rendered || !error.empty()) return {false, document.FaultCount(), error, std::move(outcome.output)};
    note(rendered->leftOut);
  }
  // A failure's report names its input; with --check, a record with an error fails the input.
  if (call.check && document.Problems().Count(Severity::Error) > 0) {
    outcome.succeeded = false;
    outcome.report = Shown(input) + ": " + outcome.report;
  }
  return outcome;
}

// Several inputs, into an output folder or checked, on `call.jobs` threads.
int RunMany(const Invocation& call, std::ostream& out, std::ostream& err, bool errIsTerminal) {
  std::optional<std::vector<std::string>> outputs;
  if (call.outputDirectory) {
    const std::string& folder = *call.outputDirectory;
    std::string problem;
    outputs = OutputPathsFor(call.inputs, folder, call.format.value_or(OutputChoice{}).Extension(), problem);
    if (!outputs) return UsageError(err, problem);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error && !std::filesystem::is_directory(folder)) {
      err << "Cannot make the folder " << folder << ": " << error.message() << '\n';
      return 1;
    }
  }
  return RunForEachInput(
      call.inputs, call.jobs,
      [&](std::size_t i) { return CheckOrConvert(call.inputs[i], outputs ? &(*outputs)[i] : nullptr, call); }, out,
      err, errIsTerminal);
}

}  // namespace

int RunConvert(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal) {
  std::string problem;
  const auto call = Parse(arguments, problem);
  if (!call) return UsageError(err, problem);
  if (call->help) {
    out << Usage << Help;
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
