#pragma once
// What the save tests share: a folder's state entry by entry, and a save run
// in a child process as an ordinary user or as root.

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>

namespace kelvane::testing {

// Ordinary users made up for the tests: no login, no home, only their ids.
inline constexpr uid_t User = 4201;
inline constexpr uid_t OtherUser = 4202;
inline constexpr uid_t Root = 0;

// One entry of a folder as a save could change it.
struct EntryState {
  mode_t mode = 0;  // kind and permission bits
  uid_t owner = 0;
  gid_t group = 0;
  nlink_t links = 0;
  std::string contents;                             // a regular file's bytes, a link's target
  std::map<std::string, std::string> attributes;   // extended attributes, ACLs among them
  bool operator==(const EntryState&) const = default;
};
using FolderState = std::map<std::string, EntryState>;

FolderState StateOf(const std::string& folder);
EntryState StateOfEntry(const std::string& path);

struct SaveResult {
  bool written = false;
  std::string error;
};

// WriteFileAtomically in a child process with `user` as its user and group id
// and no supplementary groups (Root keeps root's).
SaveResult SaveAs(uid_t user, const std::string& path, const std::string& bytes);

}  // namespace kelvane::testing

namespace kelvane::testing {

// Runs `work` in a child process with `user` as its user and group id and no
// supplementary groups (Root stays root); its exit status, or -1 when the
// child could not become that user or ended otherwise.
int RunAs(uid_t user, const std::function<int()>& work);

}  // namespace kelvane::testing
