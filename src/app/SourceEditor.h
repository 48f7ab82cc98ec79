#pragma once
// The field book's text beside the grid, built as Qt's code editor example
// builds one: a plain text editor with its line numbers painted beside it,
// the line of the cursor shaded, the tokens coloured and each problem
// underlined with a wave (SourceFormatter), its message as the tooltip.

#include <QPlainTextEdit>
#include <memory>

#include "document/Problems.h"

namespace kelvane {

class SourceFormatter;

class SourceEditor : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit SourceEditor(QWidget* parent = nullptr);

  // Shows a field book's text (UTF-8 or Latin-1 when saved) with the
  // problems of that text; undo starts afresh, nothing is modified, the
  // cursor and the view are at the top left.
  void ShowText(const QString& text, bool utf8, std::shared_ptr<const ProblemList> problems);
  // The text as the field book holds it: lines joined by LF, every character kept.
  QString Text() const;
  // Shows 1-based `line` in the middle of the view and selects its bytes
  // [column, column + length) (1-based), or puts the cursor at `column`
  // when `length` is 0.
  void ShowLine(int line, int column, int length);
  // The problem list of the text as last converted.
  void ProblemsChanged(std::shared_ptr<const ProblemList> problems);
  // The positions [first, last) of 1-based `line` that a wave underlines.
  QList<std::pair<int, int>> UnderlinesOn(int line) const;
  // The messages of the problems under position `position` of 1-based `line`.
  QStringList MessagesAt(int line, int position) const;
  // Some lines still wait for their colours and underlines.
  bool Formatting() const;

  int LineNumberWidth() const;
  void PaintLineNumbers(QPaintEvent* event);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UpdateLineNumberArea(const QRect& rect, int dy);
  void ShadeCurrentLine();

  QWidget* lineNumbers_;
  SourceFormatter* formatter_;
};

}  // namespace kelvane
