#include "document/EditsCopy.h"

#include <charconv>

namespace kelvane {

namespace {

constexpr std::string_view Heading = "Kelvane unsaved edits 1\n";

// Reads a decimal number and the character after it; false when there is none.
template <typename Number>
bool TakeNumber(std::string_view& bytes, Number& value, char after) {
  const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
  if (error != std::errc() || end == bytes.data() + bytes.size() || *end != after) return false;
  bytes.remove_prefix(static_cast<std::size_t>(end - bytes.data()) + 1);
  return true;
}

bool TakeWord(std::string_view& bytes, std::string_view word) {
  if (!bytes.starts_with(word)) return false;
  bytes.remove_prefix(word.size());
  return true;
}

}  // namespace

// The path goes by its length: a file name may hold any byte but '/' and NUL, line ends too.
std::string CopyBytes(const EditsCopy& copy) {
  std::string bytes(Heading);
  bytes += "path " + std::to_string(copy.path.size()) + "\n" + copy.path + "\n";
  if (copy.file.exists) {
    bytes += "file " + std::to_string(copy.file.device) + " " + std::to_string(copy.file.inode) + "\n";
  } else {
    bytes += "file none\n";
  }
  return bytes + "\n" + copy.text;
}

std::optional<EditsCopy> ReadEditsCopy(std::string_view bytes) {
  EditsCopy copy;
  std::size_t length = 0;
  if (!TakeWord(bytes, Heading) || !TakeWord(bytes, "path ") || !TakeNumber(bytes, length, '\n') ||
      bytes.size() < length + 1 || bytes[length] != '\n')
    return std::nullopt;
  copy.path.assign(bytes.substr(0, length));
  bytes.remove_prefix(length + 1);
  if (!TakeWord(bytes, "file ")) return std::nullopt;
  if (!TakeWord(bytes, "none\n")) {
    copy.file.exists = true;
    if (!TakeNumber(bytes, copy.file.device, ' ') || !TakeNumber(bytes, copy.file.inode, '\n')) return std::nullopt;
  }
  if (!TakeWord(bytes, "\n")) return std::nullopt;
  copy.text.assign(bytes);
  return copy;
}

}  // namespace kelvane
