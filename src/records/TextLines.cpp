/*
 * Cuts loaded text into lines and trims blanks and control bytes from the ends of a piece.
 */
#include "records/TextLines.h"

#include <algorithm>

namespace kelvane {

std::vector<std::string> SplitIntoLines(std::string_view text) {
  text = WithoutByteOrderMark(text.substr(0, text.find('\0')));
  auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
  std::vector<std::string> lines;
  // A CR LF pair counts twice here, so this is an upper bound that spares the vector from growing.
  lines.reserve(static_cast<std::size_t>(std::count_if(text.begin(), text.end(), isBreak)) + 1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && !isBreak(text[end])) ++end;
    lines.emplace_back(text.substr(start, end - start));
    if (end == text.size()) break;
    start = end + 1;
    // Skipping the LF of a pair avoids a false empty line: "a\r\n\nb" gives "a", "" and "b".
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.starts_with(Utf8ByteOrderMark) ? text.substr(Utf8ByteOrderMark.size()) : text;
}

std::string_view Trim(std::string_view text) {
  // Without the cast, bytes from 128 up would be negative where char is signed, and would be
  // trimmed as blanks.
  auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t first = 0, last = text.size();
  while (first < last && isBlank(text[first])) ++first;
  while (last > first && isBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace kelvane
