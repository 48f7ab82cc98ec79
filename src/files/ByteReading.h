#pragma once
// Reading an input whole as bytes, NUL bytes included (a workbook is a zip),
// with the same refusals as reading text.

#include <string>

#include "files/FileReading.h"

namespace kelvane {

// The bytes of a file, or of a pipe or device opened for reading, up to
// MaximumInputBytes (TooLarge beyond); `endedAtNul` is never set.
InputText ReadBytesFile(const std::string& path);
// The same from a descriptor that is already open, from where it stands; it stays open.
InputText ReadBytesFrom(int descriptor);

}  // namespace kelvane
