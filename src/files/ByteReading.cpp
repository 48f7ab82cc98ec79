/*
 * Reads a descriptor to its end into memory, from its current position, and reports failure as an
 * outcome with the errno.
 */
#include "files/ByteReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kelvane {

InputText ReadBytesFrom(int descriptor) {
  InputText input;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return {InputText::Outcome::CannotOpen, {}, errno};
  if (S_ISDIR(status.st_mode)) return {InputText::Outcome::CannotOpen, {}, EISDIR};
  char buffer[1 << 16];
  while (true) {
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count < 0) {
      // A signal that arrives before any byte is read is no failure; the read is repeated.
      if (errno == EINTR) continue;
      return {InputText::Outcome::CannotOpen, {}, errno};
    }
    if (count == 0) return input;
    // Checked before appending, so the text never exceeds the limit; exactly MaximumInputBytes is
    // still accepted.
    if (input.text.size() + static_cast<std::size_t>(count) > MaximumInputBytes) return {InputText::Outcome::TooLarge, {}, 0};
    input.text.append(buffer, static_cast<std::size_t>(count));
  }
}

InputText ReadBytesFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {InputText::Outcome::CannotOpen, {}, errno};
  InputText input = ReadBytesFrom(fd);
  ::close(fd);
  return input;
}

}  // namespace kelvane
