#include "files/AtomicFile.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/InPlaceFile.h"
#include "files/SaveInterruption.h"
#include "files/SavePoints.h"
#include "files/SaveTarget.h"
#include "files/StickyFolder.h"
#include "files/SystemCalls.h"

namespace kelvane {

namespace {

// The outcome of a replacement that cannot keep what the old file has: the
// file is then written in place instead.
constexpr int CannotKeep = -1;

SaveOutcome Outcome(int error) {
  return error == 0 ? SaveOutcome{} : SaveOutcome{SaveOutcome::Kind::Failed, error};
}

// Gives the temporary file the old file's owner, group, permission bits, ACL
// and extended attributes; false when the saver may not set one of them.
bool TakeOverMetadata(int fd, const std::string& temporary, const std::string& target, const struct stat& old) {
  // The owner first: a change of owner clears the setuid bits and file capabilities.
  return ::fchown(fd, old.st_uid, old.st_gid) == 0 && perm_copy_file(target.c_str(), temporary.c_str(), nullptr) == 0 &&
         ::fchmod(fd, old.st_mode & 07777) == 0 && attr_copy_file(target.c_str(), temporary.c_str(), nullptr, nullptr) == 0;
}

// Errors of a step that say the rename cannot be done here, not that the save cannot.
bool MeansCannotKeep(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == EBUSY || error == EXDEV;
}

// Renames the temporary file to `target`: over the old file when
// `replacing`, else only while no file of that name has appeared.
int RenameInto(const std::string& temporary, const std::string& target, bool replacing) {
  if (!replacing) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // A file system that cannot refuse to replace is renamed over as before.
    if (errno != EINVAL && errno != ENOSYS) return errno;
  }
  return ::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
}

// Writes a complete new file beside the target and renames it over the
// target. `old` is the target's status when it exists.
int ReplaceByRename(const std::string& target, const struct stat* old, std::string_view bytes) {
  const std::string folder = FolderOf(target);
  std::string temporary;
  // A new file has its mode from the start (0666 less the umask, as any new
  // file of the user's); a replacing one is the user's alone until it takes
  // the old file's owner and mode.
  const int fd = CreateTemporary(AT_FDCWD, folder + "/", old != nullptr ? 0600 : 0666, temporary);
  if (fd < 0) return old != nullptr && MeansCannotKeep(errno) ? CannotKeep : errno;
  int error = WriteAllAt(fd, bytes, 0, OnSignal::Stop);
  if (error == 0) ReachSavePoint(SavePoint::TemporaryWritten);
  // After the writing, which would clear a setuid bit given before it.
  if (error == 0 && old != nullptr && !TakeOverMetadata(fd, temporary, target, *old)) error = CannotKeep;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  error = CloseAfter(fd, error);
  if (error == 0 && SaveInProgress::Interrupted()) error = EINTR;
  if (error == 0) {
    error = RenameInto(temporary, target, old != nullptr);
    if (old != nullptr && MeansCannotKeep(error)) error = CannotKeep;
  }
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  return FlushFolder(folder);
}

// A regular file that exists: replaced by a rename where that keeps what it
// has, else written in place.
SaveOutcome SaveRegularFile(const std::string& path, std::string_view bytes) {
  // The kernel's own protections of sticky folders apply to an open with
  // O_CREAT; the file exists, so none is made.
  constexpr int Flags = O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  // Refused where the shell's redirection is refused: no write permission,
  // a read-only file system, an immutable file, a running program.
  bool readable = true;
  int fd = ::open(path.c_str(), O_RDWR | Flags, 0666);
  if (fd < 0 && errno == EACCES) {
    readable = false;
    fd = ::open(path.c_str(), O_WRONLY | Flags, 0666);
  }
  if (fd < 0) return Outcome(errno);
  struct stat status {};
  if (::fstat(fd, &status) != 0) return Outcome(CloseAfter(fd, errno));
  // Another program put something else under the name meanwhile.
  if (!S_ISREG(status.st_mode)) return Outcome(CloseAfter(fd, EAGAIN));
  if (status.st_nlink == 1) {
    const int replaced = ReplaceByRename(path, &status, bytes);
    if (replaced != CannotKeep) return Outcome(CloseAfter(fd, replaced));
  }
  const SaveOutcome outcome = WriteRegularFileInPlace(fd, readable, status, bytes);
  const int closed = CloseAfter(fd, 0);
  return outcome.Saved() ? Outcome(closed) : outcome;
}

}  // namespace

SaveOutcome SaveFile(const std::string& path, std::string_view bytes) {
  const SaveTarget target = ResolveSaveTarget(path);
  if (target.error != 0) return Outcome(target.error);
  // A descriptor, a device or a FIFO has no half-written state to wait for.
  if (target.descriptor) return Outcome(WriteAll(*target.descriptor, bytes));
  struct stat entry {};
  const bool exists = ::lstat(target.path.c_str(), &entry) == 0;
  if (!exists && errno != ENOENT) return Outcome(errno);
  // A link put in place of the file since its links were followed.
  if (exists && S_ISLNK(entry.st_mode)) return Outcome(ELOOP);
  if (exists && (S_ISREG(entry.st_mode) || S_ISFIFO(entry.st_mode)) &&
      !MayUseInStickyFolder(FolderOf(target.path), entry.st_uid))
    return Outcome(EACCES);
  if (exists && !S_ISREG(entry.st_mode)) {
    const int fd = ::open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return Outcome(errno);
    return Outcome(CloseAfter(fd, WriteDeviceInPlace(fd, bytes)));
  }
  const SaveInProgress save;
  if (save.Interrupted()) return Outcome(EINTR);
  return exists ? SaveRegularFile(target.path, bytes) : Outcome(ReplaceByRename(target.path, nullptr, bytes));
}

std::string SaveFailureReason(const SaveOutcome& outcome) {
  switch (outcome.kind) {
    case SaveOutcome::Kind::Saved:
      return {};
    case SaveOutcome::Kind::Failed:
      return std::strerror(outcome.error);
    case SaveOutcome::Kind::ChangedMeanwhile:
      return "another program changed it during the save; it is left as that program wrote it";
    case SaveOutcome::Kind::NotRestored:
      break;
  }
  const std::string at = std::to_string(outcome.keptAt), length = std::to_string(outcome.keptLength);
  const std::string reason = std::string(std::strerror(outcome.error)) + ", and it could not be restored: ";
  if (outcome.keptLength == outcome.oldLength)
    return reason + "its old contents are in it at offset " + at + ", " + length + " bytes long";
  return reason + "the first " + length + " bytes of its old contents are in it at offset " + at +
         ", the rest where they were";
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& reason) {
  const SaveOutcome outcome = SaveFile(path, bytes);
  reason = SaveFailureReason(outcome);
  return outcome.Saved();
}

}  // namespace kelvane
