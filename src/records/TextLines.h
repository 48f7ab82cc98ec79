#pragma once
// Reading a text file whole and cutting it into lines.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// Cuts 8-bit text into lines. A line ends at CR, LF or a CR LF pair (so LF
// CR encloses an empty line); a NUL ends the text; a last line without a
// break is a line, and a break at the very end adds no empty line.
std::vector<std::string> SplitIntoLines(std::string_view text);

// The whole content of a regular file (or a pipe or device opened for
// reading), or nothing when it cannot be opened or read; a folder cannot.
std::optional<std::string> ReadWholeFile(const std::string& path);

// The part of a path after its last '/': the name shown in messages.
std::string FileNameOf(std::string_view path);

// Removes every byte of code 0 to 32 from both ends; bytes from 128 up stay.
std::string_view Trim(std::string_view text);

}  // namespace kelvane
