#pragma once
// The unsaved edits of a field book as its recovery copy holds them: the
// text, and which file it belongs to, so that it is never put back over
// another one.

#include <optional>
#include <string>
#include <string_view>

#include "files/FileStamp.h"

namespace kelvane {

struct EditsCopy {
  std::string path;  // the field book's absolute path, its bytes as the system has them; empty for a new book
  FileStamp file;    // the file the path named when the edits were made (device and inode); none for a new book
  std::string text;  // UTF-8
};

// The copy's bytes: a header naming the file, then the text.
std::string CopyBytes(const EditsCopy& copy);
// The edits a copy holds; nothing when the bytes are not such a copy.
std::optional<EditsCopy> ReadEditsCopy(std::string_view bytes);

}  // namespace kelvane
