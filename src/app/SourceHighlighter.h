#pragma once
// Colours the source view's tokens by their role (plane, striae, sense,
// remark, comment), one line at a time, from the core's token spans: it
// never reads a notation itself.

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace kelvane {

class SourceHighlighter : public QSyntaxHighlighter {
  Q_OBJECT
 public:
  explicit SourceHighlighter(QTextDocument* document);
  // Lines are read as UTF-8 or as Latin-1 bytes, as the field book is.
  void SetUtf8(bool utf8) { utf8_ = utf8; }

 protected:
  void highlightBlock(const QString& text) override;

 private:
  QTextCharFormat formats_[5];  // by TokenRole
  bool utf8_ = true;
};

}  // namespace kelvane
