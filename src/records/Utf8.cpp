/*
 * Decodes and checks UTF-8 from the lead byte, the continuation bytes and the finished value, and
 * widens single Latin-1 bytes to UTF-8.
 */
#include "records/Utf8.h"

namespace kelvane {

// `at` must lie inside `bytes`, since the lead is read before any check. After a return of 0,
// codePoint may hold a partial value.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t at, char32_t& codePoint) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  std::size_t length;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  // Has to come before the loop, which reads up to at + length - 1 unchecked.
  if (at + length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
  }
  // Indexed by length: E0 80 80 decodes to 0, below 0x800, so it is refused as overlong.
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

bool IsValidUtf8(std::string_view bytes) {
  char32_t ignored;
  for (std::size_t at = 0; at < bytes.size();) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {  // most text of a field book is ASCII
      ++at;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(bytes, at, ignored);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

void AppendLatin1AsUtf8(std::string& text, unsigned char c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else {
    // 0xE9 becomes C3 A9.
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace kelvane
