#pragma once
// The teal band above the grid: coloured captions that group the grid's
// columns, and the projection check box with its two-line caption. The
// captions stand over their columns wherever the columns are: wider for a
// long row number or token, or scrolled.

#include <QWidget>

class QCheckBox;
class QLabel;

namespace kelvane {

class ResultGridView;

class HeaderPanel : public QWidget {
  Q_OBJECT
 public:
  explicit HeaderPanel(QWidget* parent = nullptr);

  // Whether trend/plunge striae are projected onto the fault plane at the next load.
  QCheckBox* ProjectionCheckBox() const { return CheckBox_projection; }
  // Places the captions over the columns of `grid`, which starts where the band does.
  void FollowColumns(const ResultGridView& grid);

 private:
  QLabel* captions_[4];
  QCheckBox* CheckBox_projection;
  QLabel* Label1;
};

}  // namespace kelvane
