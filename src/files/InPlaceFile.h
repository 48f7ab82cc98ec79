#pragma once
// Writing a file in place, for targets that a rename must not replace.

#include <sys/stat.h>

#include <string_view>

#include "files/AtomicFile.h"

namespace kelvane {

// A device, FIFO or other file that is not a regular file, open for writing
// without blocking (so a FIFO without a reader has failed at once instead
// of hanging): written as the shell's redirection writes it. Returns 0 or
// the errno.
int WriteDeviceInPlace(int fd, std::string_view bytes);

// A regular file whose owner, hard links or mount a rename would not keep,
// open for writing on `fd` (and for reading when `readable`), whose status
// was `status`. The old contents stay in the file, recoverable, until the
// new ones are complete and on disk:
//   1. reserve the space for the new contents and for a copy of the old
//      bytes that they will cover, their data only (a hole needs no copy),
//      without changing the file;
//   2. copy those old bytes behind the larger of the old and new sizes, and
//      flush;
//   3. write the new contents from the start, flush, cut the file to their
//      length, and flush again.
// A failure in step 1 or 2 gives back what was reserved (the file cut to
// its old length, its holes punched again); a failure in step 3 copies the
// old bytes back the same way. A file the user may write but not read
// cannot be copied: its space is reserved and it is written as the shell
// writes it. Before each step the file's size and modification time are
// compared with what the save left: a file that another program changed
// meanwhile is left as that program wrote it (ChangedMeanwhile). An ending
// signal stops the save in step 1 or 2 (EINTR, the file as it was); in step
// 3 the new contents are finished.
SaveOutcome WriteRegularFileInPlace(int fd, bool readable, const struct stat& status, std::string_view bytes);

}  // namespace kelvane
