#pragma once
// The field book's text beside the grid, built as Qt's code editor example
// builds one: a plain text editor with its line numbers painted beside it,
// the tokens coloured by the highlighter, and each problem's characters
// underlined with a wave, its message as the tooltip. Only the lines in
// view are underlined, so a file of many problems scrolls as fast as one
// of none.

#include <QPlainTextEdit>

#include "document/Problems.h"

namespace kelvane {

class SourceHighlighter;

class SourceEditor : public QPlainTextEdit {
  Q_OBJECT
 public:
  // `problems` is the document's list, read again at each ProblemsChanged.
  SourceEditor(const ProblemList& problems, QWidget* parent = nullptr);

  // Shows a field book's text (UTF-8 or Latin-1 when saved); undo starts afresh, nothing is modified.
  void ShowText(const QString& text, bool utf8);
  // The text as the field book holds it: lines joined by LF, every character kept.
  QString Text() const;
  // Puts the cursor at 1-based `line` and byte `column` and scrolls it into view.
  void ShowLine(int line, int column);
  // The problem list is new: underline again.
  void ProblemsChanged();
  // The underlined problems, for the tests: (line, first and last position in it).
  QList<QTextEdit::ExtraSelection> Underlines() const { return extraSelections(); }
  // The messages of the problems under position `position` of 1-based `line`.
  QStringList MessagesAt(int line, int position) const;

  int LineNumberWidth() const;
  void PaintLineNumbers(QPaintEvent* event);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UpdateLineNumberArea(const QRect& rect, int dy);
  void Underline();
  // Characters [first, last) of the problem in its line's text.
  std::pair<int, int> Extent(const Problem& problem, const QString& line) const;

  const ProblemList& problems_;
  QWidget* lineNumbers_;
  SourceHighlighter* highlighter_;
  bool utf8_ = true;
};

}  // namespace kelvane
