#pragma once
// The status bar's three panels (200, 150 and 50 pixels) and the load
// progress bar lying over the third while a load runs.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace kelvane {

class StatusPanels : public QWidget {
  Q_OBJECT
 public:
  explicit StatusPanels(QWidget* parent = nullptr);

  // Panel 0: the loaded file's name; panel 1: the record count.
  void SetPanelText(int panel, const QString& text);
  QString PanelText(int panel) const;
  // Shows a load's progress position (1 to 4 the running step); 0, idle, hides the bar.
  void ShowProgress(int position);
  QProgressBar* ProgressBar() const { return ProgressBar1; }

 private:
  QLabel* panels_[3];
  QProgressBar* ProgressBar1;
};

}  // namespace kelvane
