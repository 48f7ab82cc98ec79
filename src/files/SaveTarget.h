#pragma once
// Where a save to a path really writes: an open descriptor of this program
// that the path names (/dev/stdout, /dev/fd/3, /proc/self/fd/3 ...), or the
// file at the end of its symbolic links.

#include <optional>
#include <string>

namespace kelvane {

struct SaveTarget {
  std::string path;               // the file to write when no descriptor is named
  std::optional<int> descriptor;  // written through as it stands: its offset, its append mode
  int error = 0;                  // the system's reason the path cannot be followed (ELOOP, EACCES), else 0
};

// Follows the symbolic links at the end of `path`, also a dangling one (the
// file it names is then created), except a link in a sticky folder open to
// all that belongs to neither the user nor the folder's owner (EACCES; see
// StickyFolder.h). A link into this process's descriptor
// folder names that descriptor: following it further would open the file the
// shell opened anew and lose its offset and append mode.
SaveTarget ResolveSaveTarget(const std::string& path);

}  // namespace kelvane
