/*
 * Converts a field book between its file bytes and the UTF-8 text with "\n" line ends that an
 * editor works on. FormOf records the byte-order mark, encoding and line end; EditorText removes
 * those differences and EncodeFieldBook puts them back, so both need the same form.
 */
#include "document/FieldBook.h"

#include "records/TextLines.h"
#include "records/Utf8.h"

namespace kelvane {

namespace {

std::string_view LineEndText(LineEnd end) {
  switch (end) {
    case LineEnd::CrLf: return "\r\n";
    case LineEnd::Cr: return "\r";
    case LineEnd::Lf: break;
  }
  return "\n";
}

}  // namespace

// The first line end decides for the whole file, so a file with mixed line ends is written back
// with one kind. Bytes that are not valid UTF-8 are later treated as Latin-1.
FieldBookForm FormOf(std::string_view bytes) {
  FieldBookForm form;
  form.byteOrderMark = bytes.starts_with(Utf8ByteOrderMark);
  form.utf8 = IsValidUtf8(bytes);
  const std::size_t end = bytes.find_first_of("\r\n");
  if (end != std::string_view::npos && bytes[end] == '\r')
    form.lineEnd = end + 1 < bytes.size() && bytes[end + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
  return form;
}

std::string EditorText(std::string_view bytes, const FieldBookForm& form) {
  if (form.byteOrderMark) bytes = WithoutByteOrderMark(bytes);
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const char c = bytes[at];
    if (c == '\r') {
      text += '\n';
      // Skips the "\n" of a "\r\n" pair, which would otherwise count as a second line end.
      if (at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
    } else if (form.utf8 || static_cast<unsigned char>(c) < 0x80) {
      text += c;
    } else {
      AppendLatin1AsUtf8(text, static_cast<unsigned char>(c));
    }
  }
  return text;
}

bool EncodeFieldBook(std::string_view editorText, const FieldBookForm& form, std::string& bytes, std::string& error) {
  bytes.clear();
  bytes.reserve(editorText.size() + (form.byteOrderMark ? 3 : 0));
  if (form.byteOrderMark) bytes += Utf8ByteOrderMark;
  const std::string_view lineEnd = LineEndText(form.lineEnd);
  int line = 1, badLine = 0;
  for (std::size_t at = 0; at < editorText.size();) {
    char32_t c = 0;
    const std::size_t length = Utf8SequenceLength(editorText, at, c);
    // Advancing by one byte keeps the loop moving past malformed input.
    if (length == 0) {  // not UTF-8: taken as it stands
      bytes += editorText[at++];
      continue;
    }
    if (c == '\n') {
      bytes += lineEnd;
      ++line;
    } else if (form.utf8) {
      bytes.append(editorText.substr(at, length));
    } else if (c <= 0xFF) {
      bytes += static_cast<char>(c);
    } else {
      bytes += '?';
      // Only the first offending line is kept for the message. The loop still runs on, so on false
      // `bytes` holds a full text with "?" substitutes that must not be saved.
      if (badLine == 0) badLine = line;
    }
    at += length;
  }
  if (badLine == 0) return true;
  error = "Line " + std::to_string(badLine) +
          " holds a character that the field book's encoding (Latin-1) cannot hold; the file is not saved.";
  return false;
}

}  // namespace kelvane
