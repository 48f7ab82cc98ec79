#include "files/FileReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kelvane {

namespace {

// Reads `descriptor` piece by piece into `input.text` until its end or until
// `keep` has had enough: `keep(input, piece)` appends what it keeps of each
// piece read (an empty one at the end) and returns false to stop. A folder,
// a read error or more than MaximumInputBytes refuse the input.
template <typename Keep>
InputText ReadPieces(int descriptor, Keep keep) {
  InputText input;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return {InputText::Outcome::CannotOpen, {}, errno};
  if (S_ISDIR(status.st_mode)) return {InputText::Outcome::CannotOpen, {}, EISDIR};
  char buffer[1 << 16];
  while (true) {
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      return {InputText::Outcome::CannotOpen, {}, errno};
    }
    const bool more = keep(input, std::string_view(buffer, static_cast<std::size_t>(count)));
    if (input.text.size() > MaximumInputBytes) return {InputText::Outcome::TooLarge, {}, 0};
    if (count == 0 || !more) return input;
  }
}

// Opens `path` for reading and reads it with `read`.
template <typename Read>
InputText ReadFile(const std::string& path, Read read) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {InputText::Outcome::CannotOpen, {}, errno};
  InputText input = read(fd);
  ::close(fd);
  return input;
}

}  // namespace

InputText ReadTextFrom(int descriptor, std::size_t lineLimit) {
  // A line ends in one or two break characters, so more than twice the limit
  // of them means more lines than the limit.
  std::size_t breaks = 0;
  return ReadPieces(descriptor, [&](InputText& input, std::string_view piece) {
    const std::string_view text = piece.substr(0, piece.find('\0'));
    input.text.append(text);
    for (const char c : text) breaks += c == '\n' || c == '\r';
    input.endedAtNul = text.size() < piece.size();
    return !input.endedAtNul && breaks <= 2 * lineLimit + 1;
  });
}

InputText ReadTextFile(const std::string& path, std::size_t lineLimit) {
  return ReadFile(path, [lineLimit](int fd) { return ReadTextFrom(fd, lineLimit); });
}

InputText ReadBytesFrom(int descriptor) {
  return ReadPieces(descriptor, [](InputText& input, std::string_view piece) {
    input.text.append(piece);
    return true;
  });
}

InputText ReadBytesFile(const std::string& path) { return ReadFile(path, ReadBytesFrom); }

std::string FileNameOf(std::string_view path) {
  const std::size_t end = path.find_last_not_of('/');
  if (end == std::string_view::npos) return std::string(path.substr(0, 1));
  path = path.substr(0, end + 1);
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace kelvane
