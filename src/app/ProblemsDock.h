#pragma once
// The Problems view: a dock beside the grid listing every problem of the
// field book. Choosing one tells which.

#include <QDockWidget>

#include "document/Problems.h"

class QTableView;

namespace kelvane {

class ProblemModel;

class ProblemsDock : public QDockWidget {
  Q_OBJECT
 public:
  ProblemsDock(const ProblemList& problems, QWidget* parent = nullptr);

  // The list has been replaced.
  void Refresh();
  ProblemModel* Model() const { return model_; }
  QTableView* View() const { return view_; }

 signals:
  // A problem was chosen (clicked, or the current row moved by the keys).
  void ProblemChosen(const kelvane::Problem& problem);

 private:
  ProblemModel* model_;
  QTableView* view_;
};

}  // namespace kelvane
