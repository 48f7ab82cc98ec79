#include "document/FieldBook.h"

#include "records/TextLines.h"

namespace kelvane {

namespace {

// The length of the UTF-8 sequence at `at`, or 0 when it is not valid there.
std::size_t SequenceLength(std::string_view bytes, std::size_t at, char32_t& codePoint) {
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
  if (at + length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

void AppendUtf8(std::string& text, char32_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string_view LineEndText(LineEnd end) {
  switch (end) {
    case LineEnd::CrLf: return "\r\n";
    case LineEnd::Cr: return "\r";
    case LineEnd::Lf: break;
  }
  return "\n";
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  char32_t ignored;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = SequenceLength(bytes, at, ignored);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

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
      if (at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
    } else if (form.utf8 || static_cast<unsigned char>(c) < 0x80) {
      text += c;
    } else {
      AppendUtf8(text, static_cast<unsigned char>(c));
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
    const std::size_t length = SequenceLength(editorText, at, c);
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
