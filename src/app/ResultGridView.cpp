/*
 * Sizes, paints and reads out the grid of results. FitContents only stores the widths the texts
 * need; they show once FitColumns turns them into section sizes, so it has to run afterwards. Grid
 * column 0 is the vertical header and grid column n is model column n - 1, a shift that the width
 * methods share. Selecting a record and copying the selection go through the selection model, so a
 * model must be set first.
 */
#include "app/ResultGridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace kelvane {

namespace {
// The Japanese fixed-pitch face where it exists, else IPAGothic, else any fixed-pitch face.
QFont GridFont() {
  QFont font;
  font.setFamilies({"MS Gothic", "IPAGothic", "Monospace"});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  // In pixels, like the row height, so the text fits its 20-pixel rows at any font resolution.
  font.setPixelSize(12);
  return font;
}

void FixSections(QHeaderView* header) {
  header->setSectionResizeMode(QHeaderView::Fixed);
  // The style's own minimum could be larger than the sizes set here.
  header->setMinimumSectionSize(1);
  header->setHighlightSections(false);
  header->setSectionsClickable(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}
}  // namespace

ResultGridView::ResultGridView(QWidget* parent) : QTableView(parent) {
  setFont(GridFont());
  setEditTriggers(NoEditTriggers);
  setSelectionMode(ContiguousSelection);
  setSelectionBehavior(SelectItems);
  setHorizontalScrollMode(ScrollPerPixel);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setTabKeyNavigation(false);
  FixSections(horizontalHeader());
  FixSections(verticalHeader());
  // Must follow FixSections, which turns clicks off for both headers.
  verticalHeader()->setSectionsClickable(true);  // a click on a row number selects the row
  horizontalHeader()->setFixedHeight(RowHeight + GridLineWidth);
  verticalHeader()->setDefaultSectionSize(RowHeight + GridLineWidth);
  verticalHeader()->setFixedWidth(FixedWidths[0] + GridLineWidth);
  // A 2-pixel sunken border, so that the columns start where the header band's captions do.
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  // The fixed cells in the button-face colour with grid lines, as in a string grid.
  setStyleSheet(
      "QHeaderView::section { background-color: palette(button); color: palette(window-text);"
      " border: 0px; border-right: 1px solid palette(mid); border-bottom: 1px solid palette(mid);"
      " padding-left: 2px; }");
}

void ResultGridView::FitContents(int lastRowNumber, int planeCharacters, int striaeCharacters) {
  // In a fixed-pitch font the width of one digit serves for every character.
  const int digit = QFontMetrics(font()).horizontalAdvance(QLatin1Char('9'));
  const int digits = static_cast<int>(QString::number(std::max(lastRowNumber, 1)).size());
  // The cells' padding: 2 pixels before the text, as the header's, and room after it.
  contentWidths_[0] = digits * digit + 8;
  contentWidths_[1] = planeCharacters * digit + 8;
  contentWidths_[2] = striaeCharacters * digit + 8;
}

void ResultGridView::FitColumns(int windowWidth) {
  // With 6-pixel digits, row number 31606 needs 5 * 6 + 8 = 38 pixels, more than the fixed 30, so
  // the header becomes 39 wide with its line.
  verticalHeader()->setFixedWidth(std::max(FixedWidths[0], contentWidths_[0]) + GridLineWidth);
  for (int gridColumn = 1; gridColumn < 8; ++gridColumn) {
    // Only grid columns 0 to 2 have a stored content width; the others keep their fixed one.
    const int content = gridColumn < 3 ? contentWidths_[gridColumn] : 0;
    setColumnWidth(gridColumn - 1, std::max(FixedWidths[gridColumn], content) + GridLineWidth);
  }
  int sum = 0;
  for (int gridColumn = 0; gridColumn < 8; ++gridColumn) sum += GridColumnWidth(gridColumn);
  // Model column 7 is Remark. At the least widths the sum is 378: a window of 1000 leaves it 622,
  // while one of 800 would leave 422 and so gives 500.
  setColumnWidth(7, std::max(windowWidth - sum, MinimumRemarkWidth) + GridLineWidth);
}

int ResultGridView::GridColumnWidth(int gridColumn) const {
  return (gridColumn == 0 ? verticalHeader()->width() : columnWidth(gridColumn - 1)) - GridLineWidth;
}

// At the least widths and unscrolled, column 1 starts at 2 + 30 + 1 = 33 and column 2 at 33 + 80 +
// 1 = 114.
int ResultGridView::ColumnStart(int gridColumn) const {
  int start = frameWidth() + GridColumnWidth(0) + GridLineWidth - horizontalScrollBar()->value();
  for (int column = 1; column < gridColumn; ++column) start += GridColumnWidth(column) + GridLineWidth;
  return start;
}

void ResultGridView::SetHint(const QString& hint) {
  hint_ = hint;
  // The grid is painted on the viewport, so that is the widget to repaint.
  viewport()->update();
}

void ResultGridView::paintEvent(QPaintEvent* event) {
  // The grid goes first, so the hint lies on top of it.
  QTableView::paintEvent(event);
  if (hint_.isEmpty()) return;
  QPainter painter(viewport());
  QFont font = QApplication::font();
  font.setPixelSize(16);
  painter.setFont(font);
  // On a plain ground of its own, so the grid's lines do not cross it.
  const QRect area = viewport()->rect().adjusted(8, 8, -8, -8);
  // Measured before drawing, to size the ground that is filled behind the text.
  const QRect text = painter.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, hint_);
  painter.fillRect(text.adjusted(-12, -8, 12, 8), palette().color(QPalette::Base));
  painter.setPen(palette().color(QPalette::PlaceholderText));
  painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, hint_);
}

// Records count from 1 and model rows from 0.
void ResultGridView::SelectRecordRow(int recordNumber) {
  const QModelIndex first = model()->index(recordNumber - 1, 0);
  // Moves the current cell without touching the selection, which the next call replaces with the
  // whole row.
  selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  selectionModel()->select(QItemSelection(first, model()->index(recordNumber - 1, model()->columnCount() - 1)),
                           QItemSelectionModel::ClearAndSelect);
  scrollTo(first);
}

QString ResultGridView::SelectedText() const {
  QModelIndexList cells = selectionModel()->selectedIndexes();
  // The selection comes in no set order; model indexes sort by row, then by column.
  std::sort(cells.begin(), cells.end());
  QString text;
  for (qsizetype i = 0; i < cells.size(); ++i) {
    text += cells[i].data().toString();
    // The last cell ends its row too: two rows of two cells give "a\tb\nc\td\n", and no selection
    // gives an empty text.
    const bool rowEnds = i + 1 == cells.size() || cells[i + 1].row() != cells[i].row();
    text += rowEnds ? QStringLiteral("\n") : QStringLiteral("\t");
  }
  return text;
}

}  // namespace kelvane
