/*
 * Does the descriptor work of a save. The two write loops cut what the kernel took off the front
 * of the view and go on until it is empty; only WriteAllAt asks SaveInProgress whether to stop.
 */
#include "files/SystemCalls.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "files/SaveInterruption.h"

namespace kelvane {

namespace {
// Small enough that an ending signal waits at most for one piece.
constexpr std::size_t Piece = std::size_t{1} << 20;
}  // namespace

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        // Waits without a time limit; a poll broken off by a signal just leads to another write.
        pollfd ready{fd, POLLOUT, 0};
        if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
      }
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

int WriteAllAt(int fd, std::string_view bytes, off_t offset, OnSignal onSignal) {
  while (!bytes.empty()) {
    // Asked before each piece, so EINTR can leave the range partly written.
    if (onSignal == OnSignal::Stop && SaveInProgress::Interrupted()) return EINTR;
    const ssize_t count = ::pwrite(fd, bytes.data(), std::min(bytes.size(), Piece), offset);
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
    offset += count;
  }
  return 0;
}

int CreateTemporary(int folder, const std::string& prefix, mode_t mode, std::string& temporary) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = prefix + ".kelvane-" + std::to_string(random() % 1000000000u);
    const int fd =
        ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    // Only a name already taken is worth another number; other errors return at once with openat's
    // errno.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

int CloseAfter(int fd, int error) {
  const bool closed = ::close(fd) == 0;
  return error != 0 ? error : (closed ? 0 : errno);
}

int FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  return CloseAfter(fd, error);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "a" gives ".", "/a" gives "/" and "a/b" gives "a".
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace kelvane
