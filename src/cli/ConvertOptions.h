#pragma once
// The converter's options. One table drives the parsing, the usage lines
// and --help, and a test holds the manual page to it: adding an option is
// a row here and its handling where the invocation is used.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/StressAnalysis.h"
#include "export/OutputChoice.h"
#include "import/ForeignInput.h"
#include "records/Options.h"
#include "stereonet/StereonetPicture.h"

namespace kelvane {

enum class PlotKind { Net, PAndT, Stress, Mohr, Dihedra };

// What the command line asks for.
struct Invocation {
  Options options;
  std::optional<OutputChoice> format;
  std::vector<std::string> inputs;
  std::optional<std::string> output;  // "-" is standard output
  std::optional<std::string> outputDirectory;
  std::optional<int> jobs;  // inputs at a time, as asked
  std::optional<std::string> plot;
  PlotKind plotKind = PlotKind::Net;
  StereonetSettings stereonet;
  std::optional<std::string> stress;   // "-" is standard output
  std::optional<std::string> density;  // "-" is standard output
  StressRequest request;
  std::optional<float> outlierLimit;  // --outlier-limit, for the states that --states asks for
  std::optional<char> decimalSeparator;
  InputChoice input;     // --input-format, --columns
  bool check = false;    // --check: list the problems of each input
  bool help = false;     // --help or -h: nothing else is done
  bool version = false;  // --version: nothing else is done
};

// Where an option stands in the usage lines.
enum class UsagePlace {
  OneInput,        // in brackets on the line of one input
  InsidePrevious,  // in the brackets of the option before it
  ManyInputs,      // on the line of --output-dir: the first such option unbracketed, the others in brackets
  Alone,           // on the last line, as one of the options given alone
  HelpOnly,        // in --help only
};

struct OptionRow {
  std::string_view names;  // "--help, -h": the first is the one the usage lines show
  std::string_view value;  // the name of the value that follows; empty for an option without one
  UsagePlace place;
  std::string_view help;   // its lines of --help, '\n' between them
  // Applies the option with its value; false for a value it does not take,
  // with `problem` set or left empty for "unknown value". Null for "--",
  // which the parser itself handles.
  bool (*apply)(Invocation& call, const std::string& value, std::string& problem);
};

// Every option, in the order --help lists them.
std::span<const OptionRow> ConvertOptions();

// The most inputs converted at a time, whatever -j asks.
inline constexpr int MostJobs = 64;

// The invocation the arguments (without the program name) ask for; on a
// usage error nothing, with `problem` set.
std::optional<Invocation> ParseArguments(const std::vector<std::string>& arguments, std::string& problem);

// "usage: kelvane-convert ..." with a line for each way of running it.
std::string UsageText();
// What --help prints after the usage lines.
std::string HelpText();

}  // namespace kelvane
