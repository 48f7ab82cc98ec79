#pragma once
// Cutting text into lines, and trimming them.

#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// Cuts 8-bit text into lines. A line ends at CR, LF or a CR LF pair (so LF
// CR encloses an empty line); a NUL ends the text; a last line without a
// break is a line, and a break at the very end adds no empty line. A UTF-8
// byte-order mark at the very start is no part of the first line: editors
// write one in front of text that reads the same without it.
std::vector<std::string> SplitIntoLines(std::string_view text);

inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// The text without a UTF-8 byte-order mark at its start.
std::string_view WithoutByteOrderMark(std::string_view text);

// Removes every byte of code 0 to 32 from both ends; bytes from 128 up stay.
std::string_view Trim(std::string_view text);

}  // namespace kelvane
