/*
 * Gives each token of a line the format of its role: the line becomes bytes in the field book's
 * encoding, TokenSpans finds the spans in those bytes, and their ends are turned back into
 * character positions for setFormat.
 */
#include "app/SourceHighlighter.h"

#include "app/ByteText.h"
#include "records/TokenSpans.h"

namespace kelvane {

SourceHighlighter::SourceHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
  const QColor colours[5] = {QColor(0x1f, 0x4e, 0xa8), QColor(0x1b, 0x7a, 0x2e), QColor(0x8e, 0x24, 0x9c),
                             QColor(0x70, 0x70, 0x70), QColor(0x70, 0x70, 0x70)};
  for (int role = 0; role < 5; ++role) formats_[role].setForeground(colours[role]);
  formats_[static_cast<int>(TokenRole::Plane)].setFontWeight(QFont::DemiBold);
  formats_[static_cast<int>(TokenRole::Remark)].setFontItalic(true);
  formats_[static_cast<int>(TokenRole::Comment)].setFontItalic(true);
}

void SourceHighlighter::highlightBlock(const QString& text) {
  const std::string bytes = LineBytes(text, utf8_);
  for (const TokenSpan& span : TokenSpans(bytes)) {
    // Spans count bytes, setFormat counts QString characters: in UTF-8 an "é" before a token puts
    // its byte offset one past its position.
    const int start = PositionOfByte(text, span.offset, utf8_);
    const int end = PositionOfByte(text, span.offset + span.length, utf8_);
    setFormat(start, end - start, formats_[static_cast<int>(span.role)]);
  }
}

}  // namespace kelvane
