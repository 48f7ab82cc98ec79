#pragma once
// Which file a save would write, so that two outputs of one run never end
// in the same file: that file would keep only the last of them.

#include <sys/types.h>

#include <compare>
#include <optional>
#include <string>

namespace kelvane {

// The file a save of a path writes. An existing file (reached through any
// symbolic link) is its device and inode, `name` empty; a new one is the
// device and inode of the folder it would be made in and its name there (a
// dangling symbolic link makes the file it names).
struct OutputFile {
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;
  auto operator<=>(const OutputFile&) const = default;
};

// Nothing for a device or a FIFO, which passes every output on and keeps
// none, and where the folder a new file would be made in cannot be found.
std::optional<OutputFile> OutputFileOf(const std::string& path);

// The two paths are spelled alike or would write one file, which would then
// keep only the last output: not for a device or a FIFO.
bool SameOutputFile(const std::string& first, const std::string& second);

}  // namespace kelvane
