#pragma once
// What the tests of saving and of an ordinary user's rights share: a folder's
// state entry by entry, and work (a save, an export, a converter's run) done
// in a child process as an ordinary user or as root, which the test can
// follow point by point.

#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>

namespace kelvane::testing {

// Ordinary users made up for the tests: no login, no home, only their ids.
// Run by an ordinary user, the tests take that user as `User`; only root can
// make files of other users or save as another user, so the tests that need
// either skip (NeedsRoot) and the rest run as that user.
inline const uid_t User = ::geteuid() == 0 ? 4201 : ::geteuid();
inline constexpr uid_t OtherUser = 4202;
inline constexpr uid_t Root = 0;
inline bool AsRoot() { return ::geteuid() == 0; }
inline constexpr const char* NeedsRoot = "only root can make other users' files and save as another user";

// Gives `path` (not following a link) to `owner` and the owner's group; 0 or the errno.
int GiveTo(const std::string& path, uid_t owner);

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

// What a child process run by RunAs did.
struct ChildRun {
  bool exited = false;  // exited normally, with `status`
  int status = -1;
  int signal = 0;       // the signal that ended it, when one did
  std::string result;   // what its work returned
};

// Runs `work` in a child process with `user` as its user and group id and
// no supplementary groups (Root keeps root's; run by an ordinary user, the
// child stays that user), and returns what it returned.
// Each note the child sends (NoteToTest) reaches `onNote` in the test at
// once, with the child's process id, so the test can act at that moment.
ChildRun RunAs(uid_t user, const std::function<std::string()>& work,
               const std::function<void(pid_t child, const std::string& note)>& onNote = {});

// In a child of RunAs: tells the test `note` (one line).
void NoteToTest(const std::string& note);

struct SaveResult {
  bool written = false;
  std::string reason;  // why it was not, as SaveFailureReason says it
};

// WriteFileAtomically in a child process run by RunAs.
SaveResult SaveAs(uid_t user, const std::string& path, const std::string& bytes);

}  // namespace kelvane::testing

namespace kelvane::testing {

// Runs `work` in a child process with `user` as its user and group id and no
// supplementary groups (Root stays root); its exit status, or -1 when the
// child could not become that user or ended otherwise.
int RunAs(uid_t user, const std::function<int()>& work);

}  // namespace kelvane::testing
