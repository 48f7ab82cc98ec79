#pragma once
// One input of the converter, whatever the mode: loaded, checked, and
// written to each output it has. A single input tells its outcome as it
// goes; each of many tells it to the loop that reports them in order.

#include <optional>
#include <string>
#include <string_view>

#include "cli/ConvertOptions.h"

namespace kelvane {

// Where one input's results go. "-" is standard output.
struct InputTargets {
  std::optional<std::string> table;
  std::optional<std::string> plot;
  std::optional<std::string> stress;
  std::optional<std::string> density;
};

// The outputs the command line names for its one input.
InputTargets TargetsOf(const Invocation& call);

// How an input's outcome is told while it is handled.
class InputReport {
 public:
  virtual ~InputReport() = default;
  // Bytes for standard output (a table, a report, --check's list); false when they cannot be written there.
  virtual bool Output(std::string_view bytes) = 0;
  // A note on the input without its name: its problem counts, the records an export left out.
  virtual void Note(const std::string& note) = 0;
};

struct InputResult {
  int records = 0;
  std::string failure;         // a failure's message, naming the file or the step; empty when none
  bool hasErrors = false;      // with --check: a record has an error
  std::string problemSummary;  // the records with errors and warnings, or empty: see RecordsWithProblems
};

// Handles `input` as `call` asks, writing to `targets`. An error of any kind
// ends it with a failure that names the file it was reading or writing.
InputResult ConvertInput(const Invocation& call, const std::string& input, const InputTargets& targets,
                         InputReport& report);

// How messages name an input: standard input has no name of its own.
std::string Shown(const std::string& input);

// The start of a failure to write `target` ("-" is the standard output).
std::string CannotWrite(const std::string& target);

}  // namespace kelvane
