/*
 * Keeps files in a folder that belongs to the effective user. Writing and reading both start with
 * OpenPrivateFolder and then name the file relative to the descriptor it returns, so the folder
 * that was checked is the folder used, even if its path is renamed meanwhile. New bytes go to a
 * temporary file in that same folder and are flushed before the rename, so a reader finds the old
 * contents or the new, not a mixture.
 */
#include "files/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/FileReading.h"
#include "files/SaveInterruption.h"
#include "files/SavePoints.h"
#include "files/SystemCalls.h"

namespace kelvane {

namespace {

// Makes the folder and its missing parents, each for the user alone.
void MakeFolders(const std::string& folder) {
  // Failures are not reported here: the open in OpenPrivateFolder shows whether the folder exists
  // in the end.
  if (::mkdir(folder.c_str(), 0700) == 0 || errno != ENOENT) return;
  const std::string parent = FolderOf(folder);
  if (parent == folder || parent == "." || parent == "/") return;
  MakeFolders(parent);
  ::mkdir(folder.c_str(), 0700);
}

}  // namespace

int OpenPrivateFolder(const std::string& folder, bool make) {
  if (make) MakeFolders(folder);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid()) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  if (::fchmod(fd, 0700) != 0) {
    // The close may set errno itself, so the reason is put aside first.
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

int WritePrivateFile(const std::string& folder, const std::string& name, std::string_view bytes) {
  const int directory = OpenPrivateFolder(folder, true);
  if (directory < 0) return errno;
  int error = 0;
  const SaveInProgress save;
  if (error == 0 && save.Interrupted()) error = EINTR;
  std::string temporary;
  const int fd = error == 0 ? CreateTemporary(directory, "", 0600, temporary) : -1;
  if (error == 0 && fd < 0) error = errno;
  if (fd >= 0) {
    error = WriteAllAt(fd, bytes, 0, OnSignal::Stop);
    if (error == 0) ReachSavePoint(SavePoint::TemporaryWritten);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    error = CloseAfter(fd, error);
    if (error == 0 && save.Interrupted()) error = EINTR;
    // A rename replaces a link of that name itself.
    if (error == 0 && ::renameat(directory, temporary.c_str(), directory, name.c_str()) != 0) error = errno;
    if (error != 0) ::unlinkat(directory, temporary.c_str(), 0);
    // The rename outlasts a power cut only once the folder is flushed too. A failure here is
    // returned although the new file already stands; EINVAL, from a file system that cannot flush
    // folders, is passed over.
    if (error == 0 && ::fsync(directory) != 0 && errno != EINVAL) error = errno;
  }
  return CloseAfter(directory, error);
}

std::optional<std::string> ReadPrivateFile(const std::string& folder, const std::string& name) {
  const int directory = OpenPrivateFolder(folder, false);
  if (directory < 0) return std::nullopt;
  // O_NONBLOCK keeps a FIFO of this name from hanging the open; the check for a regular file then
  // turns it away.
  const int fd = ::openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  ::close(directory);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  std::optional<std::string> text;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()) {
    text.emplace();
    char buffer[1 << 16];
    for (ssize_t count; (count = ::read(fd, buffer, sizeof buffer)) != 0;) {
      if (count < 0 && errno == EINTR) continue;
      // Checked before appending, so a file past the limit gives nothing rather than its first
      // part.
      if (count < 0 || text->size() + static_cast<std::size_t>(count) > MaximumInputBytes) {
        text.reset();
        break;
      }
      text->append(buffer, static_cast<std::size_t>(count));
    }
  }
  ::close(fd);
  return text;
}

}  // namespace kelvane
