#pragma once
// Runs one action on many inputs in parallel and reports each input, in
// input order, whatever order the work finishes in.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace kelvane {

// What one input's action did.
struct InputOutcome {
  bool succeeded = false;
  int records = 0;     // records converted, for the progress report
  std::string report;  // for standard error: a failure's message naming the input, or a note on a success
  std::string output;  // for standard output, written in input order
};

// The action on the input of that index.
using InputAction = std::function<InputOutcome(std::size_t input)>;

// Runs `action` on each input on `jobs` threads, or on as many as the system
// gives (one input's failure or error does not stop the others). Outputs go to `out` in input order. On a terminal
// (`errIsTerminal`) `err` shows a progress bar of files done and records
// converted, with failures and notes above it; otherwise one line per input:
// a failure's message, or its name, record count and note. Only finished inputs waiting for an
// earlier one are held, so memory does not grow with the number of inputs.
// Returns 0 when every input succeeded, else 1.
int RunForEachInput(const std::vector<std::string>& inputs, int jobs, const InputAction& action, std::ostream& out,
                    std::ostream& err, bool errIsTerminal);

}  // namespace kelvane
