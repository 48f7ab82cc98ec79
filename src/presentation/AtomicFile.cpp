/*
 * Saves bytes to a path so that a regular file there is exchanged as a whole. The path is first
 * resolved through a symbolic link; an existing target that is not a regular file is then written
 * in place, and otherwise a finished temporary file is renamed over the target. The helpers report
 * failure through their results and leave the cause in errno, from which WriteFileAtomically
 * builds its message.
 */
#include "presentation/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include "records/TextLines.h"

namespace kelvane {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take fewer bytes than offered, as pipes and devices do; the loop goes on with
    // the remainder.
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

// The file that writing to `path` should change: a symbolic link's target.
std::string ResolveTarget(const std::string& path) {
  char resolved[PATH_MAX];
  struct stat status {};
  // Renaming onto the link's own path would replace the link and leave the file it points to
  // unchanged.
  if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode) && ::realpath(path.c_str(), resolved))
    return resolved;
  return path;
}

bool WriteInPlace(const std::string& target, std::string_view bytes) {
  // Non-blocking open: a FIFO without a reader fails at once instead of hanging.
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // Only the open should be non-blocking: with the flag left on, a full pipe would make write fail
  // with EAGAIN instead of waiting for its reader.
  const int flags = ::fcntl(fd, F_GETFL);
  bool ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && WriteAll(fd, bytes);
  const int savedErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok && savedErrno != 0) errno = savedErrno;
  return ok;
}

// Creates a new temporary file in the target's folder; -1 on failure.
int CreateTemporary(const std::string& target, std::string& temporary) {
  // The temporary file shares the target's folder because rename cannot cross file systems. The
  // folder keeps its slash: "/a/b.txt" gives "/a/", and a bare name gives an empty folder.
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder + "." + FileNameOf(target) + ".kelvane-" + std::to_string(random() % 1000000000u);
    // Mode 0666 less the umask, as any new file of the user's gets.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // O_EXCL refuses a name already taken with EEXIST, and only then is another number worth
    // trying.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool ReplaceAtomically(const std::string& target, const struct stat* existing, std::string_view bytes) {
  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) return false;
  // fchmod is not subject to the umask, so the old file's permission bits carry over exactly. The
  // sync comes before the rename so that the target's name does not pass to data still unwritten.
  bool ok = (existing == nullptr || ::fchmod(fd, existing->st_mode & 07777) == 0) && WriteAll(fd, bytes) &&
            ::fsync(fd) == 0;
  int savedErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    if (savedErrno == 0) savedErrno = errno;
    ::unlink(temporary.c_str());
    // unlink may have changed errno, which the caller still reads for the message.
    errno = savedErrno;
  }
  return ok;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  errno = 0;
  const std::string target = ResolveTarget(path);
  struct stat status {};
  const bool exists = ::stat(target.c_str(), &status) == 0;
  const bool ok = exists && !S_ISREG(status.st_mode) ? WriteInPlace(target, bytes)
                                                      : ReplaceAtomically(target, exists ? &status : nullptr, bytes);
  if (!ok) error = "Cannot write the file " + FileNameOf(path) + ": " + std::strerror(errno);
  return ok;
}

}  // namespace kelvane
