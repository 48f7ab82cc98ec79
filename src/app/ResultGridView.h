#pragma once
// The view of the result grid: a fixed header row and row-number column,
// fixed column widths with a Remark column that follows the window's width,
// 20-pixel rows, a fixed-pitch font, range selection and no editing.

#include <QTableView>

namespace kelvane {

class ResultGridView : public QTableView {
  Q_OBJECT
 public:
  // Widths of grid columns 0 (the row numbers) to 7, in pixels. As in a
  // string grid, a width and a height leave out the 1-pixel grid line that
  // follows each cell; a Qt section holds both, so it is one pixel larger.
  static constexpr int FixedWidths[8] = {30, 80, 60, 45, 40, 45, 40, 38};
  static constexpr int RowHeight = 20;
  static constexpr int GridLineWidth = 1;
  static constexpr int MinimumRemarkWidth = 500;

  explicit ResultGridView(QWidget* parent = nullptr);

  // Sets columns 0 to 7 to their widths and the Remark column to the larger
  // of (windowWidth minus their sum) and 500. Run on every window resize.
  void FitColumns(int windowWidth);
  // The width of a grid column as the view shows it (0 = the row numbers).
  int GridColumnWidth(int gridColumn) const;
  // Selects the whole row of record `recordNumber` and scrolls to it.
  void SelectRecordRow(int recordNumber);
  // The selected cells as rows of TAB-separated texts, each row ending in a line feed.
  QString SelectedText() const;
};

}  // namespace kelvane
