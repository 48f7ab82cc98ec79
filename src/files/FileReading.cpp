#include "files/FileReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kelvane {

std::optional<std::string> ReadTextFile(const std::string& path, std::size_t lineLimit, bool* endedAtNul) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  std::string content;
  bool ok = ::fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode);
  if (ok && S_ISREG(status.st_mode)) content.reserve(static_cast<std::size_t>(status.st_size));
  // A line ends in one or two break characters, so more than twice the limit
  // of them means more lines than the limit.
  std::size_t breaks = 0;
  char buffer[1 << 16];
  while (ok) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      ok = errno == EINTR;
      continue;
    }
    const std::string_view chunk(buffer, static_cast<std::size_t>(count));
    const std::size_t end = chunk.find('\0');
    content.append(chunk.substr(0, end));
    for (const char c : chunk.substr(0, end)) breaks += c == '\n' || c == '\r';
    if (endedAtNul) *endedAtNul = end != std::string_view::npos;
    if (count == 0 || end != std::string_view::npos || breaks > 2 * lineLimit + 1) break;
  }
  const int reason = S_ISDIR(status.st_mode) ? EISDIR : errno;
  ::close(fd);
  if (!ok) {
    errno = reason;
    return std::nullopt;
  }
  return content;
}

std::string FileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace kelvane
