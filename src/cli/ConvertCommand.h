#pragma once
// kelvane-convert: the desktop program's load and save, run headless.

#include <iosfwd>
#include <string>
#include <vector>

namespace kelvane {

// Runs the converter on its arguments (without the program name). Writes
// the output to `out` or to the file named by -o, messages to `err`, which
// shows a progress bar over many inputs where it is a terminal.
// Returns the exit status: 0 success, 1 input or output failure, 2 usage.
int RunConvert(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal);

}  // namespace kelvane
