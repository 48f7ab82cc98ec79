#pragma once
// Writing a file in place, for targets that a rename must not replace.

#include <string>
#include <string_view>

namespace kelvane {

// A device, FIFO or other file that is not a regular file: opened without
// blocking (a FIFO without a reader fails at once instead of hanging) and
// written as the shell's redirection writes it. Returns 0 or the errno.
int WriteDeviceInPlace(const std::string& path, std::string_view bytes);

// A regular file whose owner, hard links or mount a rename would not keep.
// The old contents stay in the file, recoverable, until the new ones are
// complete and on disk:
//   1. reserve the space for the old contents, a copy of them and the new
//      ones (posix_fallocate) before anything is changed;
//   2. copy the old contents behind the larger of the old and new sizes, and
//      flush;
//   3. write the new contents from the start, flush, cut the file to their
//      length, and flush again.
// A failure in step 1 or 2 only cuts the file back to its old length; a
// failure in step 3 copies the old contents back from behind. A file the
// user may write but not read cannot be copied: its space is reserved and it
// is written as the shell writes it. Returns 0 or the errno of the step that
// failed.
int WriteRegularFileInPlace(const std::string& path, std::string_view bytes);

}  // namespace kelvane
