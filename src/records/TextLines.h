#pragma once
// Cutting text into lines, and trimming them.

#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// Cuts 8-bit text into lines. A line ends at CR, LF or a CR LF pair (so LF
// CR encloses an empty line); a NUL ends the text; a last line without a
// break is a line, and a break at the very end adds no empty line.
std::vector<std::string> SplitIntoLines(std::string_view text);

// Removes every byte of code 0 to 32 from both ends; bytes from 128 up stay.
std::string_view Trim(std::string_view text);

}  // namespace kelvane
