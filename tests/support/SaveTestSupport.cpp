/*
 * Records what a save leaves on disk, and runs work in a forked child under another user id.
 * Folder states are maps of entry states, so two of them compare with ==. The first RunAs carries
 * notes and then one result through a pipe, and SaveAs uses it to turn an atomic write into a
 * SaveResult; the second RunAs passes back only an exit status. Children leave through _exit, so
 * the test's destructors and exit handlers do not run a second time in them.
 */
#include "SaveTestSupport.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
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
  // The names lie end to end, each closed by a NUL: for "user.a" and "user.b", `at` goes 0, 7 and
  // stops at 14, the length. An error or an empty list skips the loop.
  for (std::size_t at = 0; length > 0 && at < static_cast<std::size_t>(length); at = names.find('\0', at) + 1) {
    const std::string name = names.c_str() + at;
    std::string value(4096, '\0');
    const ssize_t size = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
    // An attribute that cannot be read keeps its name in the map, with an empty value.
    value.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    attributes[name] = value;
  }
  return attributes;
}

}  // namespace

EntryState StateOfEntry(const std::string& path) {
  struct stat status {};
  // A path that cannot be examined gives the default state.
  if (::lstat(path.c_str(), &status) != 0) return {};
  EntryState entry{status.st_mode, status.st_uid, status.st_gid, status.st_nlink, {}, AttributesOf(path)};
  // Other kinds are not opened: reading a FIFO, for one, would wait for a writer.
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
  if (!std::filesystem::is_directory(folder)) return state;  // a missing folder holds nothing
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    state[entry.path().filename()] = StateOfEntry(entry.path());
  return state;
}

int GiveTo(const std::string& path, uid_t owner) {
  // A made-up user's group has the same number as the user, matching the ids RunAs gives its
  // child.
  return ::lchown(path.c_str(), owner, owner == ::geteuid() ? ::getegid() : owner) == 0 ? 0 : errno;
}

namespace {
// The child's end of the channel to the test; -1 outside a child of RunAs.
int noteChannel = -1;
}  // namespace

void NoteToTest(const std::string& note) {
  const std::string line = "note " + note + "\n";
  if (noteChannel >= 0 && ::write(noteChannel, line.data(), line.size()) < 0) ::_exit(5);
}

ChildRun RunAs(uid_t user, const std::function<std::string()>& work,
               const std::function<void(pid_t child, const std::string& note)>& onNote) {
  int channel[2];
  if (::pipe(channel) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    // Set after the fork, so only the child's copy changes and the test's stays -1.
    noteChannel = channel[1];
    // Groups and group id change first, because giving up root's user id also gives up the right
    // to change them.
    if (user != Root && AsRoot() &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0))
      ::_exit(3);
    const std::string result = "result " + work();
    if (::write(channel[1], result.data(), result.size()) < 0) ::_exit(4);
    ::_exit(0);
  }
  ::close(channel[1]);
  // Notes are whole lines; the result comes last and runs to the end.
  std::string received;
  char buffer[4096];
  for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
    received.append(buffer, static_cast<std::size_t>(count));
    // One read may bring several notes or part of one. From "note a", a newline and "note b", this
    // reports "a" and keeps "note b" until its newline arrives. A result does not start with "note
    // ", so its own newlines stay.
    for (std::size_t end; received.rfind("note ", 0) == 0 && (end = received.find('\n')) != std::string::npos;) {
      if (onNote) onNote(child, received.substr(5, end - 5));
      received.erase(0, end + 1);
    }
  }
  ::close(channel[0]);
  int status = 0;
  // Waited for only after the pipe is drained; a child with more to write than the pipe holds
  // would otherwise never exit.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ChildRun run;
  run.exited = WIFEXITED(status);
  run.status = run.exited ? WEXITSTATUS(status) : -1;
  run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  if (received.rfind("result ", 0) == 0) run.result = received.substr(7);
  return run;
}

SaveResult SaveAs(uid_t user, const std::string& path, const std::string& bytes) {
  const ChildRun run = RunAs(user, [&] {
    std::string reason;
    return std::string(WriteFileAtomically(path, bytes, reason) ? "written" : "refused ") + reason;
  });
  // Any outcome but these two texts with status 0 is reported as a failure of the child itself.
  if (run.exited && run.status == 0 && run.result == "written") return {true, ""};
  if (run.exited && run.status == 0 && run.result.rfind("refused ", 0) == 0) return {false, run.result.substr(8)};
  return {false, "the saving process failed: " + std::to_string(run.status) + " " + run.result};
}

}  // namespace kelvane::testing

namespace kelvane::testing {

int RunAs(uid_t user, const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    // Unlike the other overload, this one tries the change without being root too, and its failure
    // ends in -1.
    if (user != Root && (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0 ||
                         ::setresuid(user, user, user) != 0))
      ::_exit(255);
    ::_exit(work());
  }
  int status = 0;
  // 255 is kept for a failed change of user, so `work` should return 0 to 254; only the low eight
  // bits survive, and 256 would arrive as 0.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

}  // namespace kelvane::testing
