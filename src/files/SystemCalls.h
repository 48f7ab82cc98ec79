#pragma once
// The few descriptor operations that the save steps share. Each returns 0 or
// the errno of the call that failed.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace kelvane {

// Writes all of `bytes` at the descriptor's own position (appending where it
// appends); waits for a descriptor that is not blocking to take more.
int WriteAll(int fd, std::string_view bytes);

// What a long write does once an ending signal came (see SaveInterruption.h):
// stop between two pieces with EINTR, or finish.
enum class OnSignal { Stop, Finish };

// Writes all of `bytes` at `offset`, a megabyte at a time.
int WriteAllAt(int fd, std::string_view bytes, off_t offset, OnSignal onSignal = OnSignal::Finish);

// Creates a new file `prefix` + ".kelvane-" and digits relative to the open
// folder `folder` (AT_FDCWD: `prefix` names the folder), with `mode` less
// the umask, never following a link and never opening an existing file.
// Returns its descriptor, or -1 with errno; `temporary` is its name.
int CreateTemporary(int folder, const std::string& prefix, mode_t mode, std::string& temporary);

// Closes the descriptor; keeps an earlier error, else reports a failed close.
int CloseAfter(int fd, int error);

// Flushes a folder's entries to disk (after a rename in it). A file system
// that cannot flush a folder (EINVAL) or a folder the user may not open for
// reading is no failure: the rename itself has been done.
int FlushFolder(const std::string& folder);

// The folder part of a path: up to its last '/', "." when it has none.
std::string FolderOf(const std::string& path);

}  // namespace kelvane
