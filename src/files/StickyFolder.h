#pragma once
// Entries of sticky folders that anyone may write (such as /tmp), where any
// user may plant a link, a file or a FIFO under the name another user saves
// to.

#include <sys/types.h>

#include <string>

namespace kelvane {

// Whether an entry owned by `entryOwner` in `folder` may be followed (a
// symbolic link) or written (a regular file or FIFO): in a sticky folder
// that anyone may write, only when it belongs to this process's user or to
// the folder's owner, as the kernel's protected_symlinks, protected_regular
// and protected_fifos settings decide, whatever they are set to, and for
// root as well. Elsewhere always.
bool MayUseInStickyFolder(const std::string& folder, uid_t entryOwner);

}  // namespace kelvane
