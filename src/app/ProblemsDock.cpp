/*
 * Shows the problem list in a one-row-at-a-time table that fills the dock, and turns a move of the
 * current row into ProblemChosen with the problem of that row.
 */
#include "app/ProblemsDock.h"

#include <QHeaderView>
#include <QTableView>

#include "app/ProblemModel.h"

namespace kelvane {

ProblemsDock::ProblemsDock(QWidget* parent)
    : QDockWidget("Problems", parent), model_(new ProblemModel(this)), view_(new QTableView(this)) {
  setObjectName("ProblemsDock");
  view_->setObjectName("ProblemsView");
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->verticalHeader()->hide();
  // The 20 pixels that sizeHint counts for each of its six rows.
  view_->verticalHeader()->setDefaultSectionSize(20);
  view_->horizontalHeader()->setStretchLastSection(true);
  view_->setColumnWidth(0, 70);
  view_->setColumnWidth(1, 50);
  view_->setColumnWidth(2, 55);
  setWidget(view_);
  setFocusProxy(view_);
  // Connected after setModel, which gives the view the selection model used here. An invalid index
  // has no row to look up, so nothing is sent for it.
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (current.isValid()) emit ProblemChosen(model_->At(current.row()));
  });
}

void ProblemsDock::Refresh(std::shared_ptr<const ProblemList> problems) { model_->Refresh(std::move(problems)); }

}  // namespace kelvane
