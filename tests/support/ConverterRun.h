#pragma once
// Runs kelvane-convert for a test: its command in this process, with string
// streams, as most tests do, or the built program as a separate process, for
// what only a process shows (exit statuses, signals, its standard input and
// output, limits, a terminal, the PNG module found beside the program).

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace kelvane::testing {

struct ConverterRun {
  int status = -1;  // the exit status, -1 when the program did not exit normally
  std::string out;  // everything written to standard output
  std::string err;  // everything written to standard error
};

// What an in-process run changes around the command for its length.
struct Surroundings {
  std::string workingFolder{};            // where the command starts; empty: the test's own
  std::vector<std::string> environment{};  // variables set for the run, NAME=VALUE
  // Run in a child process of this test as this user (no supplementary
  // groups), as an ordinary user's shell would start it; needs root.
  std::optional<uid_t> user{};
};

// The converter's command on `arguments` in this process, in the C locale
// (the decimal separator is the full stop unless the arguments say
// otherwise), standard error not a terminal.
ConverterRun RunConverter(const std::vector<std::string>& arguments, const Surroundings& surroundings = {});

struct Streams {
  std::string in = "/dev/null";  // file given as standard input
  std::string out{};             // file taking standard output; empty: captured
  int inDescriptor = -1;         // an open descriptor given as standard input instead, as it stands
  int outDescriptor = -1;        // an open descriptor taking standard output instead, as it stands
  // A program and its arguments that run the converter, such as prlimit to
  // limit its memory or script to give it a terminal; empty: the converter
  // runs itself.
  std::vector<std::string> launcher = {};
  // A copy of the converter elsewhere to run instead; empty: the built one.
  std::string program = {};
  // Variables added to the converter's environment, NAME=VALUE.
  std::vector<std::string> environment = {};
};

// The built converter run as a separate process with `arguments`, in the C locale.
ConverterRun RunConverterProcess(const std::vector<std::string>& arguments, const Streams& streams = {});

// The converter of this build.
std::string BuiltConverter();

// A fixture file under tests/data.
std::string DataPath(const std::string& relative);

// Standard error without the summary that a conversion of a file with
// problems ends with: the count of records with errors and warnings, and
// before it the line for a NUL byte that ended the text.
std::string WithoutProblemSummary(const std::string& err);

// Two records and their rows in the converter's table.
inline const std::string Line1 = "NS60E 30/40 N";
inline const std::string Row1 = "NS60E\t30/40\t90.0\t60.0\t29.4\t40.4\tN\tMisfit=0.6 \r\n";
inline const std::string Line2 = "EW30N R30E R";
inline const std::string Row2 = "EW30N\tR30E\t0.0\t30.0\t63.4\t14.5\tR\t\r\n";

}  // namespace kelvane::testing
