#include "app/ResultGridView.h"

#include <QHeaderView>
#include <algorithm>

namespace kelvane {

namespace {
// The Japanese fixed-pitch face where it exists, else IPAGothic, else any fixed-pitch face.
QFont GridFont() {
  QFont font;
  font.setFamilies({"MS Gothic", "IPAGothic", "Monospace"});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(12);
  return font;
}

void FixSections(QHeaderView* header) {
  header->setSectionResizeMode(QHeaderView::Fixed);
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
  FixSections(horizontalHeader());
  FixSections(verticalHeader());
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

void ResultGridView::FitColumns(int windowWidth) {
  for (int gridColumn = 1; gridColumn < 8; ++gridColumn)
    setColumnWidth(gridColumn - 1, FixedWidths[gridColumn] + GridLineWidth);
  int sum = 0;
  for (int gridColumn = 0; gridColumn < 8; ++gridColumn) sum += GridColumnWidth(gridColumn);
  setColumnWidth(7, std::max(windowWidth - sum, MinimumRemarkWidth) + GridLineWidth);
}

int ResultGridView::GridColumnWidth(int gridColumn) const {
  return (gridColumn == 0 ? verticalHeader()->width() : columnWidth(gridColumn - 1)) - GridLineWidth;
}

void ResultGridView::SelectRecordRow(int recordNumber) {
  const QModelIndex first = model()->index(recordNumber - 1, 0);
  selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  selectionModel()->select(QItemSelection(first, model()->index(recordNumber - 1, model()->columnCount() - 1)),
                           QItemSelectionModel::ClearAndSelect);
  scrollTo(first);
}

QString ResultGridView::SelectedText() const {
  QModelIndexList cells = selectionModel()->selectedIndexes();
  std::sort(cells.begin(), cells.end());
  QString text;
  for (qsizetype i = 0; i < cells.size(); ++i) {
    text += cells[i].data().toString();
    const bool rowEnds = i + 1 == cells.size() || cells[i + 1].row() != cells[i].row();
    text += rowEnds ? QStringLiteral("\n") : QStringLiteral("\t");
  }
  return text;
}

}  // namespace kelvane
