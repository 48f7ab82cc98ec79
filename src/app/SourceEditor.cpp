#include "app/SourceEditor.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

#include "app/ByteText.h"
#include "app/SourceHighlighter.h"

namespace kelvane {

namespace {

// The strip beside the text where the editor paints its line numbers.
class LineNumberArea : public QWidget {
 public:
  explicit LineNumberArea(SourceEditor* editor) : QWidget(editor), editor_(editor) {}
  QSize sizeHint() const override { return {editor_->LineNumberWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { editor_->PaintLineNumbers(event); }

 private:
  SourceEditor* editor_;
};

QColor UnderlineColour(Severity severity) {
  switch (severity) {
    case Severity::Error: return Qt::red;
    case Severity::Warning: return QColor(0xe0, 0x8a, 0x00);
    case Severity::Note: return QColor(0x20, 0x70, 0xe0);
  }
  return Qt::red;
}

}  // namespace

SourceEditor::SourceEditor(const ProblemList& problems, QWidget* parent)
    : QPlainTextEdit(parent), problems_(problems), lineNumbers_(new LineNumberArea(this)),
      highlighter_(new SourceHighlighter(document())) {
  setObjectName("SourceEditor");
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(QFont("IPAGothic", 10));
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(LineNumberWidth(), 0, 0, 0); });
  connect(this, &QPlainTextEdit::updateRequest, this, &SourceEditor::UpdateLineNumberArea);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &SourceEditor::Underline);
  setViewportMargins(LineNumberWidth(), 0, 0, 0);
}

void SourceEditor::ShowText(const QString& text, bool utf8) {
  utf8_ = utf8;
  highlighter_->SetUtf8(utf8);
  setPlainText(text);  // also clears the undo history and the modified mark
  Underline();
}

// toPlainText() would turn no-break spaces into spaces.
QString SourceEditor::Text() const {
  QString text = document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

void SourceEditor::ShowLine(int line, int column) {
  const QTextBlock block = document()->findBlockByNumber(line - 1);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  cursor.setPosition(block.position() + PositionOfByte(block.text(), static_cast<std::size_t>(column - 1), utf8_));
  setTextCursor(cursor);
  centerCursor();
}

void SourceEditor::ProblemsChanged() { Underline(); }

std::pair<int, int> SourceEditor::Extent(const Problem& problem, const QString& line) const {
  const auto first = static_cast<std::size_t>(problem.TextColumn() - 1);
  const int start = PositionOfByte(line, first, utf8_);
  int end = PositionOfByte(line, first + static_cast<std::size_t>(problem.TextLength()), utf8_);
  if (end == start) end = std::min(start + 1, static_cast<int>(line.size()));  // a place, not a stretch
  return {start, end};
}

void SourceEditor::Underline() {
  QList<QTextEdit::ExtraSelection> underlines;
  const int bottom = viewport()->height();
  for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
    if (blockBoundingGeometry(block).translated(contentOffset()).top() > bottom) break;
    for (const Problem& problem : problems_.OnLine(block.blockNumber() + 1)) {
      const auto [start, end] = Extent(problem, block.text());
      QTextEdit::ExtraSelection underline;
      underline.cursor = QTextCursor(block);
      underline.cursor.setPosition(block.position() + start);
      underline.cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
      underline.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
      underline.format.setUnderlineColor(UnderlineColour(problem.severity));
      underlines << underline;
    }
  }
  setExtraSelections(underlines);
}

QStringList SourceEditor::MessagesAt(int line, int position) const {
  QStringList messages;
  const QTextBlock block = document()->findBlockByNumber(line - 1);
  for (const Problem& problem : problems_.OnLine(line)) {
    const auto [start, end] = Extent(problem, block.text());
    if (position >= start && position < end) messages << TextFromBytes(problem.message);
  }
  return messages;
}

bool SourceEditor::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QPlainTextEdit::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QTextCursor cursor = cursorForPosition(viewport()->mapFromGlobal(help->globalPos()));
  const QStringList messages = MessagesAt(cursor.blockNumber() + 1, cursor.positionInBlock());
  if (messages.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), messages.join('\n'), this);
  }
  return true;
}

// Shift+Enter would put a line separator inside the line; a field book knows only line ends.
void SourceEditor::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() & Qt::ShiftModifier) {
    insertPlainText("\n");
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

int SourceEditor::LineNumberWidth() const {
  int digits = 1;
  for (int count = std::max(1, blockCount()); count >= 10; count /= 10) ++digits;
  return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void SourceEditor::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect area = contentsRect();
  lineNumbers_->setGeometry(QRect(area.left(), area.top(), LineNumberWidth(), area.height()));
  Underline();
}

void SourceEditor::UpdateLineNumberArea(const QRect& rect, int dy) {
  if (dy != 0) {
    lineNumbers_->scroll(0, dy);
  } else {
    lineNumbers_->update(0, rect.y(), lineNumbers_->width(), rect.height());
  }
}

void SourceEditor::PaintLineNumbers(QPaintEvent* event) {
  QPainter painter(lineNumbers_);
  painter.fillRect(event->rect(), palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::PlaceholderText));
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  while (block.isValid() && top <= event->rect().bottom()) {
    const int height = qRound(blockBoundingRect(block).height());
    if (block.isVisible() && top + height >= event->rect().top())
      painter.drawText(0, top, lineNumbers_->width() - 4, fontMetrics().height(), Qt::AlignRight,
                       QString::number(block.blockNumber() + 1));
    top += height;
    block = block.next();
  }
}

}  // namespace kelvane
