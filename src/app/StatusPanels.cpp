/*
 * Places three labels side by side and a progress bar over them at fixed positions, with no layout
 * to move them; ShowProgress both moves the bar and decides whether it is seen.
 */
#include "app/StatusPanels.h"

#include <QLabel>
#include <QProgressBar>

namespace kelvane {

namespace {
constexpr int PanelWidths[3] = {200, 150, 50};
}

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
  setFixedHeight(19);
  setMinimumWidth(PanelWidths[0] + PanelWidths[1] + PanelWidths[2]);
  int left = 0;
  for (int panel = 0; panel < 3; ++panel) {
    panels_[panel] = new QLabel(this);
    panels_[panel]->setObjectName(QString("StatusPanel%1").arg(panel));
    panels_[panel]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panels_[panel]->setContentsMargins(2, 0, 2, 0);
    // Each label is 2 pixels narrower than its slot, which leaves a gap: they start at 0, 200 and
    // 350 and are 198, 148 and 48 wide.
    panels_[panel]->setGeometry(left, 0, PanelWidths[panel] - 2, 19);
    left += PanelWidths[panel];
  }

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setRange(0, 5);  // a load's four steps never fill the bar
  ProgressBar1->setValue(0);
  ProgressBar1->setGeometry(360, 5, 49, 9);
  ProgressBar1->hide();  // shown only while a load runs
}

// `panel` is not checked: it must be 0, 1 or 2.
void StatusPanels::SetPanelText(int panel, const QString& text) { panels_[panel]->setText(text); }

QString StatusPanels::PanelText(int panel) const { return panels_[panel]->text(); }

void StatusPanels::ShowProgress(int position) {
  ProgressBar1->setValue(position);
  ProgressBar1->setVisible(position != 0);
}

}  // namespace kelvane
