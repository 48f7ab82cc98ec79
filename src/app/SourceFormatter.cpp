#include "app/SourceFormatter.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextLayout>

#include "app/ByteText.h"
#include "records/TokenSpans.h"

namespace kelvane {

namespace {

// An edit that touches more lines than this (a paste, a new text) has its
// lines done by the sweep; fewer are done at once.
constexpr int LinesDoneAtOnce = 64;
// How long one step of the sweep may hold the window's thread.
constexpr qint64 SweepMilliseconds = 8;

QColor UnderlineColour(Severity severity) {
  switch (severity) {
    case Severity::Error: return Qt::red;
    case Severity::Warning: return QColor(0xe0, 0x8a, 0x00);
    case Severity::Note: return QColor(0x20, 0x70, 0xe0);
  }
  return Qt::red;
}

}  // namespace

SourceFormatter::SourceFormatter(QPlainTextEdit* editor)
    : QObject(editor), editor_(editor), problems_(std::make_shared<ProblemList>()) {
  const QColor colours[5] = {QColor(0x1f, 0x4e, 0xa8), QColor(0x1b, 0x7a, 0x2e), QColor(0x8e, 0x24, 0x9c),
                             QColor(0x70, 0x70, 0x70), QColor(0x70, 0x70, 0x70)};
  for (int role = 0; role < 5; ++role) roles_[role].setForeground(colours[role]);
  roles_[static_cast<int>(TokenRole::Plane)].setFontWeight(QFont::DemiBold);
  roles_[static_cast<int>(TokenRole::Remark)].setFontItalic(true);
  roles_[static_cast<int>(TokenRole::Comment)].setFontItalic(true);
  sweep_.setInterval(0);
  connect(&sweep_, &QTimer::timeout, this, &SourceFormatter::Sweep);
  connect(editor_->document(), &QTextDocument::contentsChange, this, &SourceFormatter::ContentsChanged);
}

void SourceFormatter::DocumentReplaced() {
  connect(editor_->document(), &QTextDocument::contentsChange, this, &SourceFormatter::ContentsChanged,
          Qt::UniqueConnection);
  Restart(false);
}

void SourceFormatter::SetUtf8(bool utf8) {
  if (utf8 == utf8_) return;
  utf8_ = utf8;
  Restart(true);
}

void SourceFormatter::SetProblems(std::shared_ptr<const ProblemList> problems) {
  problems_ = std::move(problems);
  Restart(true);
}

// Every block carries an older number now: the lines in view are done
// again first, the others by the sweep from there on.
void SourceFormatter::Restart(bool now) {
  ++generation_;
  sweepLeft_ = -1;  // the sweep starts in view
  if (now) Sweep();
  sweep_.start();
}

void SourceFormatter::FormatVisible() {
  const QTextBlock last = editor_->cursorForPosition(QPoint(0, editor_->viewport()->height())).block();
  for (QTextBlock block = editor_->cursorForPosition(QPoint(0, 0)).block(); block.isValid(); block = block.next()) {
    Format(block);
    if (block == last) break;
  }
}

// The lines an edit touched show their tokens at once; their underlines
// wait for the problem list of the new text, which follows the edit.
void SourceFormatter::ContentsChanged(int from, int, int added) {
  QTextDocument* document = editor_->document();
  const QTextBlock first = document->findBlock(from);
  const QTextBlock last = document->findBlock(from + added);
  const int touched = (last.isValid() ? last.blockNumber() : document->blockCount() - 1) - first.blockNumber() + 1;
  // The view's layout follows the text only after this signal, so the
  // lines in view are found when the sweep starts.
  if (touched > LinesDoneAtOnce) {
    Restart(false);
    return;
  }
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    block.setUserState(-1);
    Format(block, false);
    if (block == last) break;
  }
}

bool SourceFormatter::Format(QTextBlock block, bool underline) {
  if (block.userState() == generation_) return false;
  const QString text = block.text();
  QList<QTextLayout::FormatRange> ranges;
  for (const TokenSpan& span : TokenSpans(LineBytes(text, utf8_))) {
    const int start = PositionOfByte(text, span.offset, utf8_);
    const int end = PositionOfByte(text, span.offset + span.length, utf8_);
    ranges.append({start, end - start, roles_[static_cast<int>(span.role)]});
  }
  if (underline) {
    for (const Problem& problem : problems_->OnLine(block.blockNumber() + 1)) {
      const auto [start, end] = Extent(problem, text);
      QTextCharFormat wave;
      wave.setUnderlineStyle(QTextCharFormat::WaveUnderline);
      wave.setUnderlineColor(UnderlineColour(problem.severity));
      ranges.append({start, end - start, wave});
    }
  }
  QTextLayout* layout = block.layout();
  // A line already laid out is laid out again: a bold token is wider.
  const bool laidOut = layout->lineCount() > 0;
  layout->setFormats(ranges);
  block.setUserState(generation_);
  if (laidOut) editor_->document()->markContentsDirty(block.position(), block.length());
  return true;
}

void SourceFormatter::Sweep() {
  QTextDocument* document = editor_->document();
  if (sweepLeft_ < 0) {
    FormatVisible();
    sweepFrom_ = editor_->cursorForPosition(QPoint(0, 0)).blockNumber();
    sweepLeft_ = document->blockCount();
  }
  QElapsedTimer clock;
  clock.start();
  QTextBlock block = document->findBlockByNumber(sweepFrom_);
  while (sweepLeft_ > 0 && clock.elapsed() < SweepMilliseconds) {
    if (!block.isValid()) block = document->firstBlock();
    Format(block);
    block = block.next();
    --sweepLeft_;
  }
  sweepFrom_ = block.isValid() ? block.blockNumber() : 0;
  if (sweepLeft_ <= 0) sweep_.stop();
}

std::pair<int, int> SourceFormatter::Extent(const Problem& problem, const QString& line) const {
  const auto first = static_cast<std::size_t>(std::max(problem.TextColumn() - 1, 0));
  const int start = PositionOfByte(line, first, utf8_);
  int end = PositionOfByte(line, first + static_cast<std::size_t>(std::max(problem.TextLength(), 0)), utf8_);
  if (end == start) end = std::min(start + 1, static_cast<int>(line.size()));  // a place, not a stretch
  return {start, end};
}

}  // namespace kelvane
