#pragma once
// The looks of the source view's lines: each token coloured by its role
// (plane, striae, sense, remark, comment), from the core's token spans, and
// each problem's characters underlined with a wave in its severity's
// colour. The formats go on the lines' layouts, never into the text, so
// they touch neither the undo history nor the modified mark.
//
// A field book can have 32,766 lines and as many problems, so the lines are
// not all done at once: the lines in view and the lines an edit touched are
// done at once, the rest a few milliseconds at a time between the window's
// other events, until every line carries the formats of the current
// problem list.

#include <QObject>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTimer>
#include <memory>

#include "document/Problems.h"

class QPlainTextEdit;

namespace kelvane {

class SourceFormatter : public QObject {
  Q_OBJECT
 public:
  explicit SourceFormatter(QPlainTextEdit* editor);

  // Lines are read as UTF-8 or as Latin-1 bytes, as the field book is; every line is done again.
  void SetUtf8(bool utf8);
  // A new problem list, for the text as it was converted: every line is done again.
  void SetProblems(std::shared_ptr<const ProblemList> problems);
  const ProblemList& Problems() const { return *problems_; }
  bool Utf8() const { return utf8_; }

  // Formats the lines in view now, when they are not done yet.
  void FormatVisible();
  // The editor shows another document: its lines are the ones to do, from the sweep's first step.
  void DocumentReplaced();
  // Some lines wait to be done.
  bool Busy() const { return sweep_.isActive(); }

  // Characters [first, last) of the problem in its line's text.
  std::pair<int, int> Extent(const Problem& problem, const QString& line) const;

 private:
  void ContentsChanged(int from, int removed, int added);
  // Formats the block when it is out of date, with its problems' underlines
  // or without them; true when it was out of date.
  bool Format(QTextBlock block, bool underline = true);
  void Sweep();
  // Every line is to be done again: those in view now, or at the sweep's first step.
  void Restart(bool now);

  QPlainTextEdit* editor_;
  std::shared_ptr<const ProblemList> problems_;
  bool utf8_ = true;
  // Blocks whose user state is this number carry the current formats.
  int generation_ = 1;
  QTextCharFormat roles_[5];  // by TokenRole
  QTimer sweep_;
  int sweepFrom_ = 0;  // the block number the sweep goes on from
  int sweepLeft_ = 0;  // blocks it has still to look at; -1 before it starts in view
};

}  // namespace kelvane
