#include "app/SourceEditor.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QThread>
#include <QPlainTextDocumentLayout>
#include <QToolTip>

#include "app/ByteText.h"
#include "app/OffThread.h"
#include "app/SourceFormatter.h"

namespace kelvane {

namespace {

// Texts longer than this many characters are made into a document off the window's thread.
constexpr qsizetype TextBuiltOffThread = 100'000;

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

}  // namespace

SourceEditor::SourceEditor(QWidget* parent)
    : QPlainTextEdit(parent), lineNumbers_(new LineNumberArea(this)), formatter_(new SourceFormatter(this)) {
  setObjectName("SourceEditor");
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(QFont("IPAGothic", 10));
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(LineNumberWidth(), 0, 0, 0); });
  connect(this, &QPlainTextEdit::updateRequest, this, &SourceEditor::UpdateLineNumberArea);
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &SourceEditor::ShadeCurrentLine);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, formatter_, &SourceFormatter::FormatVisible);
  setViewportMargins(LineNumberWidth(), 0, 0, 0);
  ShadeCurrentLine();
}

// A new document for each text: a long one is built off the window's thread
// (setPlainText took 100 ms and more for a full field book), then takes the
// old one's place. It starts with no undo history, unmodified, with the
// cursor at its start.
void SourceEditor::ShowText(const QString& text, bool utf8, std::shared_ptr<const ProblemList> problems) {
  QTextDocument* next = nullptr;
  QThread* here = thread();
  const auto build = [&] {
    next = new QTextDocument;
    next->setPlainText(text);
    next->setModified(false);
    next->moveToThread(here);
  };
  if (text.size() > TextBuiltOffThread) {
    RunOffThread(build);
  } else {
    build();
  }
  next->setDefaultFont(font());
  next->setDocumentLayout(new QPlainTextDocumentLayout(next));
  QTextDocument* old = document();
  setExtraSelections({});
  old->setParent(nullptr);  // the editor would delete a document of its own only after it has changed
  next->setParent(this);
  setDocument(next);
  delete old;
  formatter_->DocumentReplaced();
  setViewportMargins(LineNumberWidth(), 0, 0, 0);
  ShadeCurrentLine();
  horizontalScrollBar()->setValue(0);
  formatter_->SetUtf8(utf8);
  formatter_->SetProblems(std::move(problems));
}

// toPlainText() would turn no-break spaces into spaces.
QString SourceEditor::Text() const {
  QString text = document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

void SourceEditor::ShowLine(int line, int column, int length) {
  const QTextBlock block = document()->findBlockByNumber(line - 1);
  if (!block.isValid()) return;
  Problem place;  // a place in the text, as a problem names one
  place.column = column;
  place.length = length;
  const auto [start, end] = formatter_->Extent(place, block.text());
  QTextCursor cursor(block);
  cursor.setPosition(block.position() + start);
  if (length > 0) cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  centerCursor();
}

void SourceEditor::ProblemsChanged(std::shared_ptr<const ProblemList> problems) {
  formatter_->SetProblems(std::move(problems));
}

bool SourceEditor::Formatting() const { return formatter_->Busy(); }

QList<std::pair<int, int>> SourceEditor::UnderlinesOn(int line) const {
  QList<std::pair<int, int>> underlines;
  const QTextBlock block = document()->findBlockByNumber(line - 1);
  if (!block.isValid()) return underlines;
  for (const QTextLayout::FormatRange& range : block.layout()->formats())
    if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
      underlines.append({range.start, range.start + range.length});
  return underlines;
}

QStringList SourceEditor::MessagesAt(int line, int position) const {
  QStringList messages;
  const QTextBlock block = document()->findBlockByNumber(line - 1);
  for (const Problem& problem : formatter_->Problems().OnLine(line)) {
    const auto [start, end] = formatter_->Extent(problem, block.text());
    if (position >= start && position < end) messages << TextFromBytes(problem.message);
  }
  return messages;
}

// The line of the cursor in a pale shade across the whole width, as editors show it.
void SourceEditor::ShadeCurrentLine() {
  QTextEdit::ExtraSelection line;
  line.format.setBackground(QColor(0xff, 0xf8, 0xd0));
  line.format.setProperty(QTextFormat::FullWidthSelection, true);
  line.cursor = textCursor();
  line.cursor.clearSelection();
  setExtraSelections({line});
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
  formatter_->FormatVisible();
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
