#pragma once
// The Problems view: a dock beside the grid listing every problem of the
// field book. Choosing one tells which.

#include <QDockWidget>
#include <memory>

#include "document/Problems.h"

class QTableView;

namespace kelvane {

class ProblemModel;

class ProblemsDock : public QDockWidget {
  Q_OBJECT
 public:
  explicit ProblemsDock(QWidget* parent = nullptr);

  // Shows `problems` in place of the list shown.
  void Refresh(std::shared_ptr<const ProblemList> problems);
  ProblemModel* Model() const { return model_; }
  // Six rows and the header when it first opens: the grid keeps the larger part of the window.
  QSize sizeHint() const override { return {400, 6 * 20 + 48}; }
  QTableView* View() const { return view_; }

 signals:
  // A problem was chosen (clicked, or the current row moved by the keys).
  // A copy: whatever the choice sets off may replace the list.
  void ProblemChosen(kelvane::Problem problem);

 private:
  ProblemModel* model_;
  QTableView* view_;
};

}  // namespace kelvane
