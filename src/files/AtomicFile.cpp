#include "files/AtomicFile.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "files/FileReading.h"
#include "files/InPlaceFile.h"
#include "files/SaveTarget.h"
#include "files/SystemCalls.h"

namespace kelvane {

namespace {

// The outcome of a replacement that cannot keep what the old file has: the
// file is then written in place instead.
constexpr int CannotKeep = -1;

// Creates a new temporary file in `folder`; -1 with errno on failure.
int CreateTemporary(const std::string& folder, std::string& temporary) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder + "/.kelvane-" + std::to_string(random() % 1000000000u);
    // Mode 0666 less the umask, as any new file of the user's gets.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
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

// Writes a complete new file beside the target and renames it over the
// target. `old` is the target's status when it exists.
int ReplaceByRename(const std::string& target, const struct stat* old, std::string_view bytes) {
  const std::string folder = FolderOf(target);
  std::string temporary;
  const int fd = CreateTemporary(folder, temporary);
  if (fd < 0) return old != nullptr && MeansCannotKeep(errno) ? CannotKeep : errno;
  int error = WriteAll(fd, bytes);
  // After the writing, which would clear a setuid bit given before it.
  if (error == 0 && old != nullptr && !TakeOverMetadata(fd, temporary, target, *old)) error = CannotKeep;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  error = CloseAfter(fd, error);
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
    error = old != nullptr && MeansCannotKeep(errno) ? CannotKeep : errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  return FlushFolder(folder);
}

// Saves as described in the header; 0 or the system's error number.
int SaveFile(const std::string& path, std::string_view bytes) {
  const SaveTarget target = ResolveSaveTarget(path);
  if (target.error != 0) return target.error;
  if (target.descriptor) return WriteAll(*target.descriptor, bytes);
  struct stat status {};
  if (::stat(target.path.c_str(), &status) != 0)
    return errno == ENOENT ? ReplaceByRename(target.path, nullptr, bytes) : errno;
  if (!S_ISREG(status.st_mode)) return WriteDeviceInPlace(target.path, bytes);
  // Refused where the shell's redirection is refused: no write permission,
  // a read-only file system, an immutable file, a running program.
  const int probe = ::open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (probe < 0) return errno;
  ::close(probe);
  if (status.st_nlink == 1) {
    const int replaced = ReplaceByRename(target.path, &status, bytes);
    if (replaced != CannotKeep) return replaced;
  }
  return WriteRegularFileInPlace(target.path, bytes);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  const int failure = SaveFile(path, bytes);
  if (failure != 0) error = "Cannot write the file " + FileNameOf(path) + ": " + std::strerror(failure);
  return failure == 0;
}

}  // namespace kelvane
