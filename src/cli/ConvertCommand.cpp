#include "cli/ConvertCommand.h"

#include <clocale>
#include <cstring>
#include <optional>
#include <ostream>

#include "cli/HeapSetUp.h"
#include "cli/PngModuleLoader.h"
#include "document/FaultDocument.h"
#include "files/AtomicFile.h"
#include "presentation/OutputFormats.h"
#include "stereonet/StereonetExport.h"

namespace kelvane {

namespace {

constexpr const char* Usage =
    "usage: kelvane-convert [--format table|mvx] [--precision int|float] [--convention dd|rhr|lhr]\n"
    "                       [--no-projection] [--decimal-separator C] [-o OUTPUT]\n"
    "                       [--plot PICTURE [--equal-angle] [--no-net]] INPUT\n"
    "       kelvane-convert --help | --version\n";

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
    "  --help, -h               this text\n"
    "  --version                the program's name and version\n"
    "INPUT - reads standard input. Exit status: 0 done, 1 input or output failure, 2 usage.\n";

struct Invocation {
  Options options;
  std::optional<OutputFormat> format;
  std::string input;
  std::optional<std::string> output;  // "-" is standard output
  std::optional<std::string> plot;
  StereonetSettings stereonet;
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
    } else if (argument == "--version") {
      call.version = true;
      return call;
    } else if (argument == "--no-projection") {
      call.options.projectStriae = false;
    } else if (argument == "--equal-angle") {
      call.stereonet.projection = ProjectionKind::EqualAngle;
    } else if (argument == "--no-net") {
      call.stereonet.showNet = false;
    } else if (argument == "--format" || argument == "--precision" || argument == "--convention" ||
               argument == "--decimal-separator" || argument == "-o" || argument == "--plot") {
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
  // Without a picture the table goes to standard output by default.
  if (!call.plot && !call.output) call.output = "-";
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
  if (call->version) {
    out << "kelvane-convert " KELVANE_VERSION "\n";
    return 0;
  }
  SetUpHeapForOneShortRun();
  FaultDocument document;
  const LoadOutcome outcome = document.Load(call->input == "-" ? "/dev/stdin" : call->input, call->options);
  if (!outcome.Loaded()) {
    err << outcome.message << '\n';
    return 1;
  }
  if (call->output && !WriteTable(document, *call, out, err)) return 1;
  if (call->plot) {
    const StereonetPicture picture(document.Records(), document.FaultCount(), call->stereonet);
    std::string error;
    if (!ExportStereonet(*call->plot, picture, ExportedStereonetSide, ExportedStereonetSide, ModulePngEncoder(),
                         error)) {
      err << error << '\n';
      return 1;
    }
  }
  return 0;
}

}  // namespace kelvane
