#pragma once
// Reading an input file whole, for both programs.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// The text of a file (or of a pipe or device opened for reading) up to its
// first NUL, which ends the text; nothing when it cannot be opened or read (a
// folder cannot), and errno then holds the system's reason. Reading stops early once the text certainly holds more
// than `lineLimit` lines, so an endless stream cannot exhaust memory.
// `endedAtNul`, when given, tells whether a NUL ended the text.
std::optional<std::string> ReadTextFile(const std::string& path, std::size_t lineLimit, bool* endedAtNul = nullptr);

// The part of a path after its last '/': the name shown in messages.
std::string FileNameOf(std::string_view path);

}  // namespace kelvane
