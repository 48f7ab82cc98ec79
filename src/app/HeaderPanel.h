#pragma once
// The teal band above the grid: coloured captions that group the grid's
// columns, and the projection check box with its two-line caption.

#include <QWidget>

class QCheckBox;

namespace kelvane {

class HeaderPanel : public QWidget {
  Q_OBJECT
 public:
  explicit HeaderPanel(QWidget* parent = nullptr);

  // Whether trend/plunge striae are projected onto the fault plane at the next load.
  QCheckBox* ProjectionCheckBox() const { return CheckBox_projection; }

 private:
  QCheckBox* CheckBox_projection;
};

}  // namespace kelvane
