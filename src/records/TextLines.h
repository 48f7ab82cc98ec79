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

// The text of a file (or of a pipe or device opened for reading) up to its
// first NUL, which ends the text; nothing when it cannot be opened or read (a
// folder cannot). Reading stops early once the text certainly holds more
// than `lineLimit` lines, so an endless stream cannot exhaust memory.
std::optional<std::string> ReadTextFile(const std::string& path, std::size_t lineLimit);

// The part of a path after its last '/': the name shown in messages.
std::string FileNameOf(std::string_view path);

// Removes every byte of code 0 to 32 from both ends; bytes from 128 up stay.
std::string_view Trim(std::string_view text);

}  // namespace kelvane
