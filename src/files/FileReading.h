#pragma once
// Reading an input file whole, for both programs.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvane {

// The most bytes an input may hold: 32 MiB. A full field book of 32,766
// lines of a hundred characters is about 3 MiB, so no real file comes near;
// a larger input, or a stream that never ends, is refused once this much has
// been read, long before memory runs short.
inline constexpr std::size_t MaximumInputBytes = std::size_t{32} << 20;

struct InputText {
  enum class Outcome { Read, CannotOpen, TooLarge };
  Outcome outcome = Outcome::Read;
  std::string text;  // up to the first NUL, which ends the text; empty unless read
  int error = 0;     // the system's reason when it cannot be opened or read
  bool endedAtNul = false;  // a NUL ended the text: what followed it was not read (the problem list says so)
};

// The text of a file (or of a pipe or device opened for reading). A folder
// cannot be read (EISDIR). Memory grows with what is actually read, never
// with the size the file claims. Reading stops early once the text certainly
// holds more than `lineLimit` lines (the lines read so far are the text, so
// the caller counts too many), and an input past MaximumInputBytes is
// TooLarge.
InputText ReadTextFile(const std::string& path, std::size_t lineLimit);

// The same from a descriptor that is already open, from where it stands (the
// converter's standard input); the descriptor stays open.
InputText ReadTextFrom(int descriptor, std::size_t lineLimit);

// The bytes of a file, or of a pipe or device opened for reading, NUL bytes
// included (a workbook is a zip), with the same refusals as the text;
// `endedAtNul` is never set.
InputText ReadBytesFile(const std::string& path);
// The same from a descriptor that is already open, from where it stands; it stays open.
InputText ReadBytesFrom(int descriptor);

// The name shown in messages: the part of a path after its last '/', slashes
// at its end aside ("data/" is "data"; "/" stays "/").
std::string FileNameOf(std::string_view path);

}  // namespace kelvane
