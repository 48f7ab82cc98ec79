/*
 * Turns the command line into an Invocation and prints the usage and help text, all from the Rows
 * table. ParseArguments walks the arguments from left to right, finds each option's row with
 * RowNamed and calls its apply function, which checks the value and stores it in the Invocation.
 * Rules that involve several options wait until every argument is read: the default output is
 * filled in, Combination looks for conflicts, and the outlier limit and decimal separator then
 * move to their final places. UsageText and HelpText walk the same rows, so their order in the
 * table is also the printed order.
 */
#include "cli/ConvertOptions.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <clocale>
#include <cstring>

#include "analysis/StressInversion.h"

namespace kelvane {

namespace {

// The most resamples a bootstrap takes: a million of 500 faults is an hour.
constexpr unsigned long long MostResamples = 1000000;

// A whole number in decimal digits only (no sign, blank or other base) that fits 64 bits.
std::optional<unsigned long long> WholeNumber(const std::string& text) {
  unsigned long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end must be reached too: "12x"
  // parses as 12 but is refused. "18446744073709551616", one more than 64 bits hold, comes back as
  // an error rather than wrapped.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A number in decimal digits with an optional fraction ("10", "7.5", ".5"):
// no sign, exponent, other base, infinity or NaN. Rounded to single as the
// conversion stores angles; nothing for one beyond single precision.
std::optional<float> DecimalNumber(const std::string& text) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const std::size_t point = text.find('.');
  // At least one digit, nothing but digits and points, and no second point. The first test refuses
  // "." and the empty text, the second "-5", "1e3" and "nan", the third "1.2.3". The check must
  // come before from_chars, which by itself takes a minus sign, "inf" and "nan".
  const bool wellFormed =
      std::any_of(text.begin(), text.end(), digit) &&
      std::all_of(text.begin(), text.end(), [&](char c) { return digit(c) || c == '.'; }) &&
      (point == std::string::npos || text.find('.', point + 1) == std::string::npos);
  float value = 0;
  if (!wellFormed) return std::nullopt;
  // from_chars ignores the locale, so the point is the decimal separator here whatever LC_NUMERIC
  // or --decimal-separator says.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // A number too large for a float, such as a 1 followed by forty zeros, is reported as an error
  // here instead of becoming infinity.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A value that is one of `names`, giving the same index in `values`.
template <typename T, std::size_t N>
bool OneOf(const std::string& value, const std::string_view (&names)[N], const T (&values)[N], T& chosen) {
  // Names and values are paired by position, and sharing N makes lists of different lengths a
  // compile error. The match is exact and case-sensitive, and `chosen` keeps its old value when
  // nothing matches.
  const auto found = std::find(std::begin(names), std::end(names), value);
  if (found == std::end(names)) return false;
  chosen = values[found - std::begin(names)];
  return true;
}

bool Format(Invocation& call, const std::string& value, std::string&) {
  call.format = OutputChoiceNamed(value);
  return call.format.has_value();
}

// Both fields are assigned each time, so a repeated --input-format replaces the earlier choice
// completely: "csv" after "fieldbook" clears the field book flag. The field book has its own flag
// because it is not one of the foreign layouts; a value that is neither is refused.
bool InputFormat(Invocation& call, const std::string& value, std::string&) {
  call.input.fieldBook = value == "fieldbook";
  call.input.layout = ForeignLayoutNamed(value);
  return call.input.fieldBook || call.input.layout;
}

// Sets its own message, with the reason from ParseColumnChoice, so that ParseArguments does not
// fall back to "unknown value".
bool Columns(Invocation& call, const std::string& value, std::string& problem) {
  std::string error;
  call.input.columns = ParseColumnChoice(value, error);
  if (!call.input.columns) problem = "--columns: " + error;
  return call.input.columns.has_value();
}

bool PrecisionOption(Invocation& call, const std::string& value, std::string&) {
  return OneOf(value, {"int", "float"}, {Precision::Integer, Precision::Float}, call.options.precision);
}

bool Convention(Invocation& call, const std::string& value, std::string&) {
  return OneOf(value, {"dd", "rhr", "lhr"},
               {OrientationConvention::DipDirection, OrientationConvention::RightHandRule,
                OrientationConvention::LeftHandRule},
               call.options.convention);
}

bool NoProjection(Invocation& call, const std::string&, std::string&) {
  call.options.projectStriae = false;
  return true;
}

// The value must be exactly one byte, so a separator that takes several bytes in UTF-8 is refused
// before IsUsableDecimalSeparator is asked.
bool DecimalSeparator(Invocation& call, const std::string& value, std::string&) {
  if (value.size() != 1 || !IsUsableDecimalSeparator(value[0])) return false;
  call.decimalSeparator = value[0];
  return true;
}

bool Output(Invocation& call, const std::string& value, std::string&) {
  call.output = value;
  return true;
}

bool Plot(Invocation& call, const std::string& value, std::string&) {
  call.plot = value;
  return true;
}

bool PlotKindOption(Invocation& call, const std::string& value, std::string&) {
  return OneOf(value, {"net", "pt", "stress", "mohr", "dihedra"},
               {PlotKind::Net, PlotKind::PAndT, PlotKind::Stress, PlotKind::Mohr, PlotKind::Dihedra}, call.plotKind);
}

bool EqualAngle(Invocation& call, const std::string&, std::string&) {
  call.stereonet.projection = ProjectionKind::EqualAngle;
  return true;
}

bool NoNet(Invocation& call, const std::string&, std::string&) {
  call.stereonet.showNet = false;
  return true;
}

bool Stress(Invocation& call, const std::string& value, std::string&) {
  call.stress = value;
  return true;
}

bool Method(Invocation& call, const std::string& value, std::string&) {
  const auto method = MethodNamed(value);
  if (method) call.request.method = *method;
  return method.has_value();
}

// The limit is tested on the 64-bit number, before the cast, so the value is certain to fit an
// int. 0 is accepted and 1000000 is the largest count taken.
bool Bootstrap(Invocation& call, const std::string& value, std::string&) {
  const auto count = WholeNumber(value);
  if (!count || *count > MostResamples) return false;
  call.request.resamples = static_cast<int>(*count);
  return true;
}

bool Seed(Invocation& call, const std::string& value, std::string&) {
  const auto seed = WholeNumber(value);
  if (seed) call.request.seed = *seed;
  return seed.has_value();
}

bool States(Invocation& call, const std::string& value, std::string&) {
  // 0 stands for "auto" inside the request, so it cannot be typed as a number: "0" is not among
  // the names and is refused.
  int count = 0;  // 0: chosen from 1 to 4
  if (!OneOf(value, {"auto", "1", "2", "3", "4"}, {0, 1, 2, 3, 4}, count)) return false;
  // Having a value in `states` is what marks --states as given; Combination tests exactly that for
  // --outlier-limit.
  if (!call.request.states) call.request.states.emplace();
  call.request.states->states = count;
  return true;
}

// Takes limits above 0 and up to 180 degrees: 180 passes, 0 and 180.5 do not. The limit is parked
// in the Invocation rather than in the request's states, because --states may come later on the
// command line or not at all; ParseArguments moves it once Combination has passed.
bool OutlierLimit(Invocation& call, const std::string& value, std::string&) {
  const auto limit = DecimalNumber(value);
  if (!limit || *limit <= 0 || *limit > 180) return false;
  call.outlierLimit = *limit;
  return true;
}

bool Density(Invocation& call, const std::string& value, std::string&) {
  call.density = value;
  return true;
}

bool Check(Invocation& call, const std::string&, std::string&) {
  call.check = true;
  return true;
}

// Unlike --outlier-limit, this accepts 0 and sets no upper bound other than what a float holds.
bool MisfitLimit(Invocation& call, const std::string& value, std::string&) {
  const auto limit = DecimalNumber(value);
  if (limit) call.options.misfitLimit = *limit;
  return limit.has_value();
}

bool OutputDirectory(Invocation& call, const std::string& value, std::string&) {
  call.outputDirectory = value;
  return true;
}

bool Jobs(Invocation& call, const std::string& value, std::string&) {
  const auto jobs = WholeNumber(value);
  if (!jobs || *jobs < 1) return false;
  // Clamping before the cast keeps huge requests valid: 5000000000 becomes INT_MAX instead of
  // overflowing. The bound of MostJobs is not applied here, so `jobs` holds the number as asked.
  call.jobs = static_cast<int>(std::min<unsigned long long>(*jobs, INT_MAX));
  return true;
}

bool Help(Invocation& call, const std::string&, std::string&) {
  call.help = true;
  return true;
}

bool Version(Invocation& call, const std::string&, std::string&) {
  call.version = true;
  return true;
}

// The order of the rows matters beyond the help text: an InsidePrevious row is printed within the
// brackets of the nearest OneInput row above it, so --plot-kind, --equal-angle and --no-net must
// follow --plot. An empty value string tells the parser not to consume the next argument.
// Alternative names are separated by exactly a comma and a space, which RowNamed and Spelled split
// on. Line breaks in the help are placed by hand, since HelpText indents lines but does not wrap
// them.
constexpr OptionRow Rows[] = {
    {"--format", "FORMAT", UsagePlace::OneInput,
     "table: the TAB-separated table (the default); mvx: the\n"
     "fault-slip data file; or an exchange format: csv, xlsx\n"
     "(Excel), fpl (TectonicsFP), rgf (SG2PS), sat (SATSI),\n"
     "slk (Michael), sdr (strike, dip, rake); or fieldbook: the\n"
     "field book itself, as read or as written from another\n"
     "program's file. Without it, the extension of OUTPUT\n"
     "chooses. Records an exchange format cannot hold are left\n"
     "out and counted on standard error",
     Format},
    {"--input-format", "NAME", UsagePlace::OneInput,
     "read INPUT as NAME: fieldbook, csv, xlsx, fpl (TectonicsFP),\n"
     "rgf (SG2PS), sat (SATSI), slk (Michael), sdr (strike, dip,\n"
     "rake) or mvx (fault-slip data). Without it, the extension\n"
     "chooses (.txt and .prn are field books), else the content",
     InputFormat},
    {"--columns", "NAME=N,...", UsagePlace::OneInput,
     "the columns of a CSV or xlsx table, counted from 1, where\n"
     "its header does not name them: dip_direction or strike,\n"
     "dip, trend, plunge and sense, or rake; remark",
     Columns},
    {"--precision", "int|float", UsagePlace::OneInput, "angles in whole degrees, or with one decimal (the default)",
     PrecisionOption},
    {"--convention", "dd|rhr|lhr", UsagePlace::OneInput,
     "the plane's azimuth as its dip direction (the default), or\n"
     "its strike by the right-hand or left-hand rule",
     Convention},
    {"--no-projection", "", UsagePlace::OneInput,
     "keep trend/plunge striae as measured instead of projecting\n"
     "them onto the fault plane",
     NoProjection},
    {"--decimal-separator", "C", UsagePlace::OneInput,
     "the decimal separator of angles and of trend/plunge\n"
     "numbers (default: the environment's LC_NUMERIC)",
     DecimalSeparator},
    {"-o", "OUTPUT", UsagePlace::OneInput, "the file to write; without it, or with -, standard output", Output},
    {"--plot", "PICTURE", UsagePlace::OneInput,
     "draw the stereonet of the loaded records into PICTURE,\n"
     "as File > Export Stereonet... does: SVG or PNG by its\n"
     "extension, 800 x 800 pixels; the table is then written\n"
     "only where -o names",
     Plot},
    {"--plot-kind", "KIND", UsagePlace::InsidePrevious,
     "what --plot draws: net, the stereonet of the records (the\n"
     "default); pt, the P and T axes with their density contours;\n"
     "stress, the stress axes with their confidence cones and each\n"
     "fault's slip coloured by its misfit; mohr, the Mohr diagram;\n"
     "dihedra, the right dihedra with their estimates of sigma1\n"
     "and sigma3",
     PlotKindOption},
    {"--equal-angle", "", UsagePlace::InsidePrevious,
     "the stereonet in equal-angle (Wulff) projection instead of\n"
     "equal-area (Schmidt)",
     EqualAngle},
    {"--no-net", "", UsagePlace::InsidePrevious, "the stereonet without its 10-degree net", NoNet},
    {"--stress", "REPORT", UsagePlace::OneInput,
     "invert the faults for the stress and write the results to\n"
     "REPORT: JSON for a name ending in .json, else text; - for\n"
     "standard output; the table is then written only where -o names",
     Stress},
    {"--method", "linear|best-fit", UsagePlace::OneInput,
     "the inversion: Michael's linear least squares, or the\n"
     "best-fitting stress (the default)",
     Method},
    {"--bootstrap", "N", UsagePlace::OneInput,
     "N bootstrap resamples for the 95 % confidence of the axes and\n"
     "of phi (default 0: none; at most 1000000)",
     Bootstrap},
    {"--seed", "S", UsagePlace::OneInput, "the bootstrap's seed, a whole number (default 1)", Seed},
    {"--states", "auto|1|2|3|4", UsagePlace::OneInput,
     "also separate the faults into several stresses (states) and\n"
     "outliers: their number chosen from 1 to 4, or the one given;\n"
     "the report, the pictures and the CSV and workbook (a state\n"
     "column) show them",
     States},
    {"--outlier-limit", "DEGREES", UsagePlace::InsidePrevious,
     "with --states, a fault whose misfit to every state reaches\n"
     "DEGREES is an outlier (default 30)",
     OutlierLimit},
    {"--density", "TABLE", UsagePlace::OneInput,
     "write the density grids behind the nets' contours (poles,\n"
     "striae, P and T axes; exponential Kamb, multiples of sigma\n"
     "above uniform) to TABLE as CSV, a row per direction; -\n"
     "for standard output",
     Density},
    {"--check", "", UsagePlace::OneInput,
     "list every problem of each INPUT on standard output as\n"
     "INPUT:LINE:COLUMN: SEVERITY: MESSAGE [CODE], then count\n"
     "them on standard error; the table is then written only\n"
     "where -o or --output-dir names; exit status 1 when a\n"
     "record has an error",
     Check},
    {"--misfit-limit", "DEGREES", UsagePlace::OneInput,
     "warn of striae more than DEGREES off their plane, a decimal\n"
     "number (default 10)",
     MisfitLimit},
    {"--output-dir", "DIR", UsagePlace::ManyInputs,
     "convert every INPUT into DIR (made when missing), each\n"
     "output named after its input with the format's extension;\n"
     "one input that fails does not stop the others",
     OutputDirectory},
    {"-j", "N", UsagePlace::ManyInputs,
     "convert or check N inputs at a time (default: one per core;\n"
     "at most 64)",
     Jobs},
    {"--", "", UsagePlace::HelpOnly,
     "ends the options: the next argument is INPUT even if it\n"
     "starts with '-'",
     nullptr},
    {"--help, -h", "", UsagePlace::Alone, "this text", Help},
    {"--version", "", UsagePlace::Alone, "the program's name and version", Version},
};

// The help is a plain literal and cannot pick up the constant, so a changed MostJobs stops the
// build until the text follows. The 1000000 in --bootstrap's help has to be kept equal to
// MostResamples by hand.
static_assert(MostJobs == 64, "-j's help names the most inputs at a time");

// The option `argument` names, or null.
const OptionRow* RowNamed(std::string_view argument) {
  // Names are compared whole, so neither an abbreviation such as "--form" nor the joined form
  // "--format=csv" finds a row. The returned pointer refers to the static table and stays valid.
  for (const OptionRow& row : Rows) {
    std::string_view names = row.names;
    while (!names.empty()) {
      const std::size_t comma = names.find(", ");
      // For "--help, -h" the first pass compares "--help" and leaves "-h" for the second. When no
      // comma remains, substr with npos takes all that is left, and the next line empties `names`
      // to end the loop.
      if (names.substr(0, comma) == argument) return &row;
      names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 2);
    }
  }
  return nullptr;
}

// An option as the usage lines show it: its first name and its value.
std::string Spelled(const OptionRow& row) {
  // Without a comma, find gives npos and the whole name is kept. "--help, -h" becomes "--help",
  // and the --format row becomes "--format FORMAT".
  std::string text(row.names.substr(0, row.names.find(", ")));
  if (!row.value.empty()) text += ' ' + std::string(row.value);
  return text;
}

// The decimal separator of the environment's LC_NUMERIC, '.' when it is not
// one usable byte.
char EnvironmentDecimalSeparator() {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The text setlocale returns may be overwritten by the next call, so the name is copied before
  // the locale is switched.
  const std::string saved = previous ? previous : "C";
  char separator = '.';
  // This switches the numeric locale of the whole process for a moment, so no other thread should
  // be formatting or parsing numbers meanwhile. If the environment names a locale that is not
  // installed, the call fails, nothing changes and '.' stands.
  if (std::setlocale(LC_NUMERIC, "")) {
    const char* point = std::localeconv()->decimal_point;
    // The byte is copied out before the locale is restored, because localeconv's data may change
    // with the next setlocale.
    if (point && std::strlen(point) == 1 && IsUsableDecimalSeparator(point[0])) separator = point[0];
  }
  // Left in place, the environment's locale would make functions such as printf and strtod use its
  // separator, for instance a comma, in the rest of the program.
  std::setlocale(LC_NUMERIC, saved.c_str());
  return separator;
}

// Which options go together, once every argument is read: "" when they do.
std::string Combination(const Invocation& call) {
  // The first conflict found is the one reported, so the order of the tests decides which message
  // a user sees.
  if (call.inputs.empty()) return "no input file";
  if (call.outputDirectory) {
    if (call.output) return "-o and --output-dir cannot be used together";
    if (call.plot) return "--plot takes one input, without --output-dir";
    if (call.stress) return "--stress takes one input, without --output-dir";
    if (call.density) return "--density takes one input, without --output-dir";
    // Outputs in the folder are named after their inputs, which standard input cannot provide; a
    // single "-" among many files is enough to refuse the call.
    if (std::find(call.inputs.begin(), call.inputs.end(), "-") != call.inputs.end())
      return "standard input (-) has no name to write under --output-dir";
  } else if (call.inputs.size() > 1) {
    // This must come before the test of `output`. ParseArguments has already given a call without
    // any output option the output "-", so the next line would otherwise blame an -o that the user
    // never typed.
    if (!call.check) return "several input files need --output-dir or --check";
    if (call.output) return "-o takes one input; several inputs are written with --output-dir";
    if (call.plot) return "--plot takes one input";
    if (call.stress) return "--stress takes one input";
    if (call.density) return "--density takes one input";
  }
  const auto toStandardOutput = [](const std::optional<std::string>& name) { return name && *name == "-"; };
  // Each bool counts as 0 or 1, so the sum is the number of results sent to standard output: "-o -
  // --stress -" gives 2 and is refused. An output that was not asked for counts as 0.
  if (toStandardOutput(call.output) + toStandardOutput(call.stress) + toStandardOutput(call.density) > 1)
    return "the table, the stress report and the density table cannot share standard output";
  if (call.outlierLimit && !call.request.states) return "--outlier-limit needs --states";
  return {};
}

}  // namespace

// The span views the static table and stays valid for the whole run. It includes the "--" row,
// whose apply is null, so a caller must not call apply on every row blindly.
std::span<const OptionRow> ConvertOptions() { return Rows; }

// Stops at the first problem, and a repeated option generally overwrites its earlier value.
// `problem` should be empty on entry: a refused value gets the general "unknown value" message
// only while it is still empty, so old text would be reported instead.
std::optional<Invocation> ParseArguments(const std::vector<std::string>& arguments, std::string& problem) {
  Invocation call;
  bool optionsEnded = false;  // after "--" every argument is a file name
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Without this test an empty argument would be taken as an input file, since its first
    // character reads as a null character and not as '-'. It applies after "--" as well.
    if (argument.empty()) {
      problem = "an empty argument names no file";
      return std::nullopt;
    }
    // A lone "-" is an input, not an option. After "--" everything lands here, even a second "--"
    // or a name such as "-x.txt".
    if (optionsEnded || argument == "-" || argument[0] != '-') {
      call.inputs.push_back(argument);
      continue;
    }
    // Must be handled before the lookup: the table has a row for "--", and calling its null apply
    // would crash.
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionRow* row = RowNamed(argument);
    if (!row) {
      problem = "unknown option " + argument;
      return std::nullopt;
    }
    std::string value;
    if (!row->value.empty()) {
      if (i + 1 >= arguments.size()) {
        problem = "missing value after " + argument;
        return std::nullopt;
      }
      // The next argument is taken as the value whatever it looks like, which is what lets "-o -"
      // name standard output. It also means that "-o --check" names a file "--check". Advancing i
      // keeps the value from being read again as an argument.
      value = arguments[++i];
      if (value.empty()) {
        problem = "empty value after " + argument;
        return std::nullopt;
      }
    }
    if (!row->apply(call, value, problem)) {
      if (problem.empty()) problem = "unknown value '" + value + "' for " + argument;
      return std::nullopt;
    }
    // Returning before Combination lets --help work without an input file. Arguments after it are
    // not looked at, but a bad option before it has already ended the parse with an error.
    if (call.help || call.version) return call;
  }
  // Without a picture, a report, a check or a folder the table goes to standard output by default.
  if (!call.outputDirectory && !call.plot && !call.stress && !call.density && !call.check && !call.output)
    call.output = "-";
  problem = Combination(call);
  if (!problem.empty()) return std::nullopt;
  // `states` certainly has a value here, because Combination refuses an outlier limit without
  // --states.
  if (call.outlierLimit) call.request.states->outlierLimit = *call.outlierLimit;
  // The argument of value_or is evaluated in any case, so the environment's locale is consulted,
  // and briefly switched to, even when --decimal-separator was given.
  call.options.decimalSeparator = call.decimalSeparator.value_or(EnvironmentDecimalSeparator());
  return call;
}

std::string UsageText() {
  constexpr std::string_view Program = "kelvane-convert";
  constexpr std::size_t Width = 100;
  const std::string indent(std::string_view("usage: ").size(), ' ');
  // The column where the first group starts: 7 for "usage: ", 15 for the program name and 1 for
  // the space give 23, so wrapped lines align under it.
  const std::string continued(indent.size() + Program.size() + 1, ' ');

  // One input: every option in brackets, wrapped; an option's group is never cut.
  std::vector<std::string> groups;
  for (const OptionRow& row : Rows) {
    if (row.place == UsagePlace::OneInput) groups.push_back('[' + Spelled(row) + ']');
    // Inserting before the last character keeps the closing bracket outermost, giving "[--plot
    // PICTURE [--plot-kind KIND] [--equal-angle] [--no-net]]". It needs a OneInput row earlier in
    // the table, since back() on an empty list is undefined.
    if (row.place == UsagePlace::InsidePrevious)
      groups.back().insert(groups.back().size() - 1, " [" + Spelled(row) + ']');
  }
  groups.push_back("[--] INPUT");
  std::string text = "usage: " + std::string(Program);
  std::size_t lineLength = text.size();
  for (const std::string& group : groups) {
    // The text starts at 22 characters, which is not above 23, so the first group stays beside the
    // program name however long it is. Later groups wrap when the space and the group would pass
    // 100: at 90 characters a group of 9 still fits, one of 10 does not.
    if (lineLength > continued.size() && lineLength + 1 + group.size() > Width) {
      text += '\n' + continued;
      lineLength = continued.size();
    } else {
      text += ' ';
      ++lineLength;
    }
    text += group;
    lineLength += group.size();
  }

  std::string many = indent + std::string(Program) + " [options]", alone;
  bool first = true;
  for (const OptionRow& row : Rows) {
    // `first` is cleared only after its use, so the leading option stands bare and the rest get
    // brackets: "--output-dir DIR [-j N]".
    if (row.place == UsagePlace::ManyInputs) many += ' ' + (first ? Spelled(row) : '[' + Spelled(row) + ']');
    if (row.place == UsagePlace::ManyInputs) first = false;
    if (row.place == UsagePlace::Alone) alone += (alone.empty() ? "" : " | ") + Spelled(row);
  }
  text += '\n' + many + " [--] INPUT...\n";
  // The pointer is used unchecked, so a row named "--check" must stay in the table.
  text += indent + std::string(Program) + ' ' + Spelled(*RowNamed("--check")) + " [options] [--] INPUT...\n";
  text += indent + std::string(Program) + ' ' + alone + '\n';
  return text;
}

std::string HelpText() {
  constexpr std::size_t Column = 27;  // where the descriptions start
  std::string text =
      "Loads INPUT as Kelvane's File > Open does and writes what File > Save would write,\n"
      "or what File > Export Data... writes.\n";
  for (const OptionRow& row : Rows) {
    std::string line = "  " + std::string(row.names);
    if (!row.value.empty()) line += ' ' + std::string(row.value);
    // Pads to column 27, or adds one space when the option is too long to leave room. "  --format
    // FORMAT" has 17 characters and gets 10 spaces. The comparison also keeps the unsigned
    // subtraction from wrapping around on a long line.
    line += std::string(line.size() + 1 < Column ? Column - line.size() : 1, ' ');
    std::string_view help = row.help;
    // Each pass prints one line of the description and cuts it off. The first goes beside the
    // option's name, later ones after 27 blanks; the last piece, which has no '\n' of its own, is
    // printed after the loop.
    for (std::size_t end = help.find('\n'); end != std::string_view::npos; end = help.find('\n')) {
      text += line + std::string(help.substr(0, end)) + '\n';
      line = std::string(Column, ' ');
      help.remove_prefix(end + 1);
    }
    text += line + std::string(help) + '\n';
  }
  text +=
      "INPUT - reads standard input from where it stands. Messages name files as given.\n"
      "Exit status: 0 done, 1 input or output failure (of any input) or, with --check, a\n"
      "record with an error, 2 usage.\n";
  return text;
}

}  // namespace kelvane
