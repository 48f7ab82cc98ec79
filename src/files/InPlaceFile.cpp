#include "files/InPlaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "files/SystemCalls.h"

namespace kelvane {

namespace {

// Copies `length` bytes within the file from `from` to `to` (ranges apart).
int CopyWithin(int fd, off_t from, off_t to, off_t length) {
  std::vector<char> buffer(1 << 16);
  for (off_t done = 0; done < length;) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<off_t>(length - done, static_cast<off_t>(buffer.size())));
    const ssize_t count = ::pread(fd, buffer.data(), wanted, from + done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return count < 0 ? errno : EIO;  // the file shrank under us
    if (const int error = WriteAllAt(fd, {buffer.data(), static_cast<std::size_t>(count)}, to + done)) return error;
    done += count;
  }
  return 0;
}

int Flush(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int CutTo(int fd, off_t length) { return ::ftruncate(fd, length) == 0 ? 0 : errno; }

// Step 3 and, on its failure, the way back to the old contents kept at `kept`.
int WriteNewContents(int fd, std::string_view bytes, off_t oldSize, off_t kept, bool oldKept) {
  const off_t newSize = static_cast<off_t>(bytes.size());
  int error = WriteAllAt(fd, bytes, 0);
  if (error == 0) error = Flush(fd);
  if (error == 0) error = CutTo(fd, newSize);
  if (error == 0) return Flush(fd);
  if (oldKept && CopyWithin(fd, kept, 0, oldSize) == 0 && CutTo(fd, oldSize) == 0) Flush(fd);
  return error;
}

}  // namespace

int WriteDeviceInPlace(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int flags = ::fcntl(fd, F_GETFL);
  int error = flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? errno : 0;
  if (error == 0) error = WriteAll(fd, bytes);
  return CloseAfter(fd, error);
}

int WriteRegularFileInPlace(const std::string& path, std::string_view bytes) {
  bool oldKept = true;
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) {
    oldKept = false;
    fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  }
  if (fd < 0) return errno;
  struct stat status {};
  if (::fstat(fd, &status) != 0) return CloseAfter(fd, errno);
  const off_t oldSize = oldKept ? status.st_size : 0;
  const off_t kept = std::max(oldSize, static_cast<off_t>(bytes.size()));
  const off_t reserved = oldKept ? kept + oldSize : kept;

  int error = reserved > 0 ? ::posix_fallocate(fd, 0, reserved) : 0;
  if (error == 0 && oldKept) error = CopyWithin(fd, 0, kept, oldSize);
  if (error == 0 && oldKept) error = Flush(fd);
  if (error != 0) {
    CutTo(fd, status.st_size);
    return CloseAfter(fd, error);
  }
  error = WriteNewContents(fd, bytes, oldSize, kept, oldKept);
  // A write by anyone but root clears the setuid and setgid bits; the owner
  // may set them again, as the file had them.
  struct stat after {};
  if (error == 0 && ::fstat(fd, &after) == 0 && after.st_mode != status.st_mode) ::fchmod(fd, status.st_mode & 07777);
  return CloseAfter(fd, error);
}

}  // namespace kelvane
