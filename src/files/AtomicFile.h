#pragma once
// Saving an output file so that a save never leaves the user with less than
// they had, and does what the shell's redirection, `cp` or a careful editor
// would do with the same target:
// - a path that names an open descriptor of this program (/dev/stdout,
//   /dev/stderr, /dev/fd/N, /proc/self/fd/N) is written through that
//   descriptor as it stands, appending where it appends;
// - symbolic links are followed, a dangling one too (its file is created);
// - a file the user may not write is refused as the shell refuses it
//   ("Permission denied"); root writes where the shell lets root write;
// - a new file, or a regular file with one name whose owner, group,
//   permission bits, ACL and extended attributes the saver may set on a new
//   file, is replaced by a complete new file: written to a temporary file
//   in the same folder (a short name, so a valid name is never pushed past
//   the system's limit), flushed, renamed over the old one, and the folder
//   flushed;
// - any other regular file (another owner, a second hard link, a bind
//   mount, a folder the user cannot write, attributes the saver cannot set)
//   is written in place, keeping its old contents recoverable until the new
//   ones are on disk (see InPlaceFile.h);
// - a device or FIFO is written in place.
// On failure the target and its folder are as they were (no temporary file
// is left) and the reason is the system's.

#include <string>
#include <string_view>

namespace kelvane {

// Saves `bytes` to `path` as described above. On failure `error` is "Cannot
// write the file NAME: REASON" (NAME the part of `path` after its last '/',
// REASON the system's) and the result is false.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace kelvane
