#include "cli/ConvertCommand.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>

#include "files/AtomicFile.h"
#include "files/FileReading.h"
#include "files/SameFile.h"
#include "presentation/OutputFormats.h"
#include "document/FaultDocument.h"
#include "stereonet/raster/StereonetRaster.h"

namespace kelvane {

namespace {

constexpr const char* Usage =
    "usage: kelvane-convert [--format table|mvx] [--precision int|float] [--convention dd|rhr|lhr]\n"
    "                       [--no-projection] [--decimal-separator C] [-o OUTPUT]\n"
    "                       [--plot PICTURE [--equal-angle] [--no-net]]\n"
    "                       [--check] [--misfit-limit DEGREES] INPUT\n";

constexpr const char* Help =
    "Loads INPUT as Kelvane's File > Open does and writes what File > Save would write.\n"
    "  --format table|mvx       the TAB-separated table (the default), or the fault-slip\n"
    "                           data file, which an OUTPUT ending in .mvx also chooses\n"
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
    "  --check                  list every problem of INPUT on standard output as\n"
    "                           INPUT:LINE:COLUMN: SEVERITY: MESSAGE [CODE], then count\n"
    "                           them on standard error; the table is then written only\n"
    "                           where -o names; exit status 1 when a record has an error\n"
    "  --misfit-limit DEGREES   warn of striae more than DEGREES off their plane\n"
    "                           (default 10)\n"
    "INPUT - reads standard input. Exit status: 0 done, 1 input or output failure, 2 usage.\n";

struct Invocation {
  Options options;
  std::optional<OutputFormat> format;
  std::string input;
  std::optional<std::string> output;  // "-" is standard output
  std::optional<std::string> plot;
  StereonetSettings stereonet;
  bool check = false;
  bool help = false;  // --help or -h: nothing else is done
};

// A misfit limit: a finite number of degrees, 0 or more.
std::optional<float> MisfitLimit(const std::string& text) {
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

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

// Parses the arguments; on a usage error returns nothing and sets `problem`.
std::optional<Invocation> Parse(const std::vector<std::string>& arguments, std::string& problem) {
  Invocation call;
  std::optional<char> separator;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size()) {
        problem = "missing value after " + argument;
        return std::nullopt;
      }
      return arguments[++i];
    };
    auto bad = [&](const std::string& text) {
      problem = "unknown value '" + text + "' for " + argument;
      return std::nullopt;
    };
    if (argument == "--help" || argument == "-h") {
      call.help = true;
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
               argument == "--misfit-limit") {
      const auto text = value();
      if (!text) return std::nullopt;
      if (argument == "--format") {
        if (*text == "table") call.format = OutputFormat::TextTable;
        else if (*text == "mvx") call.format = OutputFormat::FaultSlipData;
        else return bad(*text);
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
      } else {
        call.output = *text;
      }
    } else if (argument.size() > 1 && argument[0] == '-') {
      problem = "unknown option " + argument;
      return std::nullopt;
    } else if (call.input.empty()) {
      call.input = argument;
    } else {
      problem = "more than one input file";
      return std::nullopt;
    }
  }
  if (call.input.empty()) {
    problem = "no input file";
    return std::nullopt;
  }
  // Without a picture or a check the table goes to standard output by default.
  if (!call.plot && !call.check && !call.output) call.output = "-";
  call.options.decimalSeparator = separator ? *separator : EnvironmentDecimalSeparator();
  return call;
}

// Writes the grid to the output that the invocation names; false after a message on failure.
bool WriteTable(const FaultDocument& document, const Invocation& call, std::ostream& out, std::ostream& err) {
  const bool toStandardOutput = *call.output == "-";
  const OutputFormat format =
      call.format.value_or(toStandardOutput ? OutputFormat::TextTable : FormatForFileName(*call.output));
  const std::string bytes = FormatGrid(document.Grid(), format);
  if (toStandardOutput) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) err << "Cannot write the standard output\n";
    return static_cast<bool>(out);
  }
  std::string error;
  if (!WriteFileAtomically(*call.output, bytes, error)) {
    err << error << '\n';
    return false;
  }
  return true;
}

// An output that names the input file would replace the field notations.
bool RefuseInputAsOutput(const Invocation& call, std::ostream& err) {
  const std::string input = call.input == "-" ? "/dev/stdin" : call.input;
  for (const std::optional<std::string>& output : {call.output, call.plot}) {
    if (!output || *output == "-" || !IsSameFile(input, *output)) continue;
    err << "Cannot write the file " << FileNameOf(*output) << ": it is the input file\n";
    return true;
  }
  return false;
}

// Every problem in line order, as compilers print theirs, then their count.
void PrintProblems(const ProblemList& problems, const std::string& input, std::ostream& out, std::ostream& err) {
  const std::string shown = input == "-" ? "<stdin>" : input;
  for (const Problem& problem : problems.All())
    out << shown << ':' << problem.line << ':' << problem.column << ": " << SeverityName(problem.severity) << ": "
        << problem.message << " [" << problem.code << "]\n";
  out.flush();
  auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
  err << shown << ": " << count(problems.Count(Severity::Error), "error") << ", "
      << count(problems.Count(Severity::Warning), "warning") << ", " << count(problems.Count(Severity::Note), "note")
      << '\n';
}

// Without --check: how many records have errors and warnings, when any do.
void SummarizeProblems(const ProblemList& problems, const std::string& input, std::ostream& err) {
  const int errors = problems.RecordsWith(Severity::Error), warnings = problems.RecordsWith(Severity::Warning);
  if (errors == 0 && warnings == 0) return;
  err << (input == "-" ? "<stdin>" : FileNameOf(input)) << ": " << errors << (errors == 1 ? " record" : " records")
      << " with errors, " << warnings << (warnings == 1 ? " record" : " records")
      << " with warnings; kelvane-convert --check lists them\n";
}

}  // namespace

int RunConvert(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::string problem;
  const auto call = Parse(arguments, problem);
  if (!call) {
    err << "kelvane-convert: " << problem << '\n' << Usage << "Try kelvane-convert --help for more.\n";
    return 2;
  }
  if (call->help) {
    out << Usage << Help;
    return 0;
  }
  if (RefuseInputAsOutput(*call, err)) return 1;
  FaultDocument document;
  const LoadOutcome outcome = document.Load(call->input == "-" ? "/dev/stdin" : call->input, call->options);
  if (!outcome.Loaded()) {
    err << outcome.message << (outcome.reason.empty() ? "" : ": " + outcome.reason) << '\n';
    return 1;
  }
  if (call->check) PrintProblems(document.Problems(), call->input, out, err);
  if (call->output && !WriteTable(document, *call, out, err)) return 1;
  if (call->plot) {
    const StereonetPicture picture(document.Records(), document.FaultCount(), call->stereonet);
    std::string error;
    if (!ExportStereonet(*call->plot, picture, ExportedStereonetSize, error)) {
      err << error << '\n';
      return 1;
    }
  }
  if (call->check) return document.Problems().Count(Severity::Error) > 0 ? 1 : 0;
  SummarizeProblems(document.Problems(), call->input, err);
  return 0;
}

}  // namespace kelvane
