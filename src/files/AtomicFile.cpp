#include "files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include "files/FileReading.h"

namespace kelvane {

namespace {

// Each step below returns 0 or the errno of the call that failed.

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

// Closes the file; keeps an earlier error, else reports a failed close.
int CloseAfter(int fd, int error) {
  const bool closed = ::close(fd) == 0;
  return error != 0 ? error : (closed ? 0 : errno);
}

// The file that writing to `path` should change: a symbolic link's target.
std::string ResolveTarget(const std::string& path) {
  char resolved[PATH_MAX];
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode) && ::realpath(path.c_str(), resolved))
    return resolved;
  return path;
}

int WriteInPlace(const std::string& target, std::string_view bytes) {
  // Non-blocking open: a FIFO without a reader fails at once instead of hanging.
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  const int flags = ::fcntl(fd, F_GETFL);
  int error = flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? errno : 0;
  if (error == 0) error = WriteAll(fd, bytes);
  return CloseAfter(fd, error);
}

// Creates a new temporary file in the target's folder; -1 on failure.
int CreateTemporary(const std::string& target, std::string& temporary) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder + "." + FileNameOf(target) + ".kelvane-" + std::to_string(random() % 1000000000u);
    // Mode 0666 less the umask, as any new file of the user's gets.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

int ReplaceAtomically(const std::string& target, const struct stat* existing, std::string_view bytes) {
  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) return errno;
  int error = existing != nullptr && ::fchmod(fd, existing->st_mode & 07777) != 0 ? errno : 0;
  if (error == 0) error = WriteAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  error = CloseAfter(fd, error);
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  const std::string target = ResolveTarget(path);
  struct stat status {};
  const bool exists = ::stat(target.c_str(), &status) == 0;
  const int failure = exists && !S_ISREG(status.st_mode)
                          ? WriteInPlace(target, bytes)
                          : ReplaceAtomically(target, exists ? &status : nullptr, bytes);
  if (failure != 0) error = "Cannot write the file " + FileNameOf(path) + ": " + std::strerror(failure);
  return failure == 0;
}

}  // namespace kelvane
