#pragma once
// Saving an output file so that a save never leaves the user with less than
// they had, and does what the shell's redirection, `cp` or a careful editor
// would do with the same target:
// - a path that names an open descriptor of this program (/dev/stdout,
//   /dev/stderr, /dev/fd/N, /proc/self/fd/N) is written through that
//   descriptor as it stands, appending where it appends;
// - symbolic links are followed, a dangling one too (its file is created);
// - in a sticky folder that anyone may write, a link, regular file or FIFO
//   that belongs to neither the user nor the folder's owner is refused
//   ("Permission denied"; see StickyFolder.h), also to root;
// - a file the user may not write is refused as the shell refuses it
//   ("Permission denied"); root writes where the shell lets root write;
// - a new file, or a regular file with one name whose owner, group,
//   permission bits, ACL and extended attributes the saver may set on a new
//   file, is replaced by a complete new file: written to a temporary file
//   in the same folder (a short name, so a valid name is never pushed past
//   the system's limit; created with the new file's mode, or 0600 until it
//   takes the old file's, so nobody else may read it before the target
//   could be read), flushed, renamed over the old one, and the folder
//   flushed; a new file never replaces one that appeared meanwhile;
// - any other regular file (another owner, a second hard link, a bind
//   mount, a folder the user cannot write, attributes the saver cannot set)
//   is written in place, keeping its old contents recoverable until the new
//   ones are on disk (see InPlaceFile.h);
// - a device or FIFO is written in place.
// On failure the target and its folder are as they were (no temporary file
// is left), except in the two cases that SaveOutcome names. SIGINT, SIGTERM
// and SIGHUP wait for a save to leave its file whole (SaveInterruption.h).

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvane {

// How a save ended: as a read says why it failed, what went wrong and the
// system's error number. The programs make their own sentences of it.
struct SaveOutcome {
  enum class Kind {
    Saved,
    // The target and its folder as they were (EINTR: an ending signal stopped
    // the save); except that when only the last flush of an in-place save
    // failed the target holds the new contents, and that a file the user may
    // write but not read, written as the shell writes it, may be left part
    // written.
    Failed,
    ChangedMeanwhile,  // another program changed the file during an in-place save: left as it wrote it
    NotRestored,       // an in-place save failed and could not put the old contents back
  };
  Kind kind = Kind::Saved;
  int error = 0;  // the system's reason (Failed, NotRestored)
  // NotRestored: the copy of the old contents' first `keptLength` bytes lies
  // at byte `keptAt` of the file; any old bytes past them are where they were.
  std::uint64_t keptAt = 0;
  std::uint64_t keptLength = 0;
  std::uint64_t oldLength = 0;

  bool Saved() const { return kind == Kind::Saved; }
};

// Saves `bytes` to `path` as described above.
SaveOutcome SaveFile(const std::string& path, std::string_view bytes);

// Why a save failed, as the REASON of "Cannot write the file NAME: REASON":
// the system's reason, and where the old contents are when they could not be
// put back. Empty for a save that succeeded.
std::string SaveFailureReason(const SaveOutcome& outcome);

// SaveFile for callers that need only the reason: false with `reason` set on failure.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& reason);

}  // namespace kelvane
