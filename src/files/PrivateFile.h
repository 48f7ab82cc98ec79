#pragma once
// A file that only its user may read, in a folder that only its user may
// enter: for copies of unsaved work. Neither the folder's own name nor the
// file's is followed when it is a symbolic link, so a link planted there
// never sends the copy, or what is read back, anywhere else.

#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// Opens `folder` for the user alone: when `make`, a missing folder is made
// with mode 0700, and so are its missing parents; an existing one must be the
// user's and not a link (else EACCES, ELOOP) and is given mode 0700. The
// descriptor, or -1 with errno set.
int OpenPrivateFolder(const std::string& folder, bool make);

// Writes `bytes` to `name` in `folder` as a complete new file of mode 0600
// renamed over the old one (a link of that name is replaced, never
// followed). A missing folder is made with mode 0700, and so are its missing
// parents; an existing one must be the user's and not a link (else EACCES,
// ELOOP) and is given mode 0700. Returns 0 or the errno.
int WritePrivateFile(const std::string& folder, const std::string& name, std::string_view bytes);

// What `name` in `folder` holds when it is a regular file of the user's in
// such a folder, up to MaximumInputBytes; nothing otherwise.
std::optional<std::string> ReadPrivateFile(const std::string& folder, const std::string& name);

}  // namespace kelvane
