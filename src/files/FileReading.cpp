#include "files/FileReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kelvane {

InputText ReadTextFrom(int descriptor, std::size_t lineLimit) {
  InputText input;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return {InputText::Outcome::CannotOpen, {}, errno};
  if (S_ISDIR(status.st_mode)) return {InputText::Outcome::CannotOpen, {}, EISDIR};
  // A line ends in one or two break characters, so more than twice the limit
  // of them means more lines than the limit.
  std::size_t breaks = 0;
  char buffer[1 << 16];
  while (true) {
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      return {InputText::Outcome::CannotOpen, {}, errno};
    }
    const std::string_view chunk(buffer, static_cast<std::size_t>(count));
    const std::string_view text = chunk.substr(0, chunk.find('\0'));
    if (input.text.size() + text.size() > MaximumInputBytes) return {InputText::Outcome::TooLarge, {}, 0};
    input.text.append(text);
    for (const char c : text) breaks += c == '\n' || c == '\r';
    if (count == 0 || text.size() < chunk.size() || breaks > 2 * lineLimit + 1) return input;
  }
}

InputText ReadTextFile(const std::string& path, std::size_t lineLimit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {InputText::Outcome::CannotOpen, {}, errno};
  InputText input = ReadTextFrom(fd, lineLimit);
  ::close(fd);
  return input;
}

std::string FileNameOf(std::string_view path) {
  const std::size_t end = path.find_last_not_of('/');
  if (end == std::string_view::npos) return std::string(path.substr(0, 1));
  path = path.substr(0, end + 1);
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace kelvane
