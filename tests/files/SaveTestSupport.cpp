/*
 * Takes snapshots of folder entries that compare by value, and does work in forked children that
 * give up root's ids first. A snapshot goes from the folder listing to each entry's metadata,
 * contents and extended attributes. The children end with _exit, so the parent's exit handlers and
 * buffered output don't run twice.
 */
#include "SaveTestSupport.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/AtomicFile.h"

namespace kelvane::testing {

namespace {

std::map<std::string, std::string> AttributesOf(const std::string& path) {
  std::map<std::string, std::string> attributes;
  std::string names(4096, '\0');
  const ssize_t length = ::llistxattr(path.c_str(), names.data(), names.size());
  // The list holds names each ended by a NUL: for "user.a" and "user.b" the length is 14, and `at`
  // goes 0, 7, 14 and stops.
  for (std::size_t at = 0; length > 0 && at < static_cast<std::size_t>(length); at = names.find('\0', at) + 1) {
    const std::string name = names.c_str() + at;
    std::string value(4096, '\0');
    const ssize_t size = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
    value.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    attributes[name] = value;
  }
  return attributes;
}

}  // namespace

EntryState StateOfEntry(const std::string& path) {
  struct stat status {};
  // lstat describes a link itself, not its target; a path that can't be examined gives a default
  // entry.
  if (::lstat(path.c_str(), &status) != 0) return {};
  EntryState entry{status.st_mode, status.st_uid, status.st_gid, status.st_nlink, {}, AttributesOf(path)};
  // Other kinds keep empty contents; opening a FIFO here could block.
  if (S_ISREG(status.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    entry.contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else if (S_ISLNK(status.st_mode)) {
    entry.contents = std::filesystem::read_symlink(path).string();
  }
  return entry;
}

FolderState StateOf(const std::string& folder) {
  FolderState state;
  // Subfolders are entries too, but are not descended into.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    state[entry.path().filename()] = StateOfEntry(entry.path());
  return state;
}

SaveResult SaveAs(uid_t user, const std::string& path, const std::string& bytes) {
  int channel[2];
  if (::pipe(channel) != 0) return {false, "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    // Groups go first, since the process may no longer change them once it has left root's user
    // id.
    if (user != Root && (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0 ||
                         ::setresuid(user, user, user) != 0))
      ::_exit(3);
    std::string error;
    const bool written = WriteFileAtomically(path, bytes, error);
    if (::write(channel[1], error.data(), error.size()) < 0) ::_exit(4);
    ::_exit(written ? 0 : 1);
  }
  ::close(channel[1]);
  SaveResult result;
  char buffer[512];
  // Reads until the child's end closes, before waiting, so a long message can't block the child on
  // a full pipe.
  for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;) result.error.append(buffer, count);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Statuses 0 and 1 are the save's own answer; a child that exits with 3 is reported as raw
  // status 768.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return {false, "the saving process failed: " + std::to_string(status)};
  result.written = WEXITSTATUS(status) == 0;
  return result;
}

}  // namespace kelvane::testing

namespace kelvane::testing {

int RunAs(uid_t user, const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (user != Root && (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0 ||
                         ::setresuid(user, user, user) != 0))
      ::_exit(255);
    ::_exit(work());
  }
  int status = 0;
  // 255 is reserved for a failed change of user, so `work` should return 0 to 254.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

}  // namespace kelvane::testing
