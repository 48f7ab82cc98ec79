#pragma once
// The view of the result grid: a fixed header row and row-number column,
// fixed column widths with a Remark column that follows the window's width,
// 20-pixel rows, a fixed-pitch font, range selection and no editing. The
// row numbers and the two token columns widen to what the records shown
// need, so that neither "31606" nor "129.74/40.97" is cut. A click on a row
// number selects the row; the Tab key leaves the grid. With no file, the
// empty grid says how to start.

#include <QTableView>

namespace kelvane {

class ResultGridView : public QTableView {
  Q_OBJECT
 public:
  // Widths of grid columns 0 (the row numbers) to 7, in pixels, at their
  // least. As in a string grid, a width and a height leave out the 1-pixel
  // grid line that follows each cell; a Qt section holds both, so it is one
  // pixel larger.
  static constexpr int FixedWidths[8] = {30, 80, 60, 45, 40, 45, 40, 38};
  static constexpr int RowHeight = 20;
  static constexpr int GridLineWidth = 1;
  static constexpr int MinimumRemarkWidth = 500;

  explicit ResultGridView(QWidget* parent = nullptr);

  // The widths the records shown need: the last row number and the longest
  // plane and striae tokens, in characters.
  void FitContents(int lastRowNumber, int planeCharacters, int striaeCharacters);
  // Sets columns 0 to 7 to their widths and the Remark column to the larger
  // of (windowWidth minus their sum) and 500. Run on every window resize.
  void FitColumns(int windowWidth);
  // The width of a grid column as the view shows it (0 = the row numbers).
  int GridColumnWidth(int gridColumn) const;
  // Where grid column `gridColumn` (1 to 8) starts, from the view's left edge, as it is scrolled.
  int ColumnStart(int gridColumn) const;
  // Selects the whole row of record `recordNumber` and scrolls to it.
  void SelectRecordRow(int recordNumber);
  // The selected cells as rows of TAB-separated texts, each row ending in a line feed.
  QString SelectedText() const;
  // A line shown over the empty grid; none when empty.
  void SetHint(const QString& hint);
  const QString& Hint() const { return hint_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The character columns' widths for their contents (0 the row numbers, 1 and 2 the tokens).
  int contentWidths_[3] = {0, 0, 0};
  QString hint_;
};

}  // namespace kelvane
