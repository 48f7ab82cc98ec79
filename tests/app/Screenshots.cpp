// Writes the README's pictures of the window: at start-up, with a file
// loaded, and with the stereonet of that file beside the grid and one record
// selected; with the source view and the Problems view of that file; with a
// third file, the analysis panel beside the grid with the stress of that
// file. `kelvane_screenshots FOLDER SAMPLE [ANALYSED]` (run offscreen).

#include <QApplication>
#include <QPixmap>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QThread>
#include <cstdio>

#include "app/FieldBookEditor.h"
#include "app/AnalysisPanel.h"
#include "app/KelvaneApplication.h"
#include "app/ProblemsDock.h"
#include "app/ResultGridView.h"
#include "app/StereonetView.h"
#include "app/TFormMain.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  kelvane::KelvaneApplication application(argc, argv);
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: kelvane_screenshots FOLDER SAMPLE [ANALYSED]\n");
    return 2;
  }
  // A window as at its first start: nothing remembered, nothing to recover.
  QTemporaryDir places;
  kelvane::TFormMain window(nullptr, places.filePath("recovery"), places.filePath("settings.conf"));
  window.show();
  QApplication::processEvents();
  const QString folder = QString::fromLocal8Bit(argv[1]);
  bool saved = window.grab().save(folder + "/start-up.png");
  window.LoadFile(QString::fromLocal8Bit(argv[2]));
  QApplication::processEvents();
  saved = window.grab().save(folder + "/sample-loaded.png") && saved;
  window.resize(1180, 560);
  window.ViewProblemsAction()->setChecked(false);  // opened by the load's errors; shown in its own picture below
  window.ViewStereonetAction()->trigger();
  window.CentralArea()->setSizes({700, 480});
  window.GridView()->selectRow(4);
  window.repaint();
  // The net is drawn off the window's thread: wait until it is shown.
  while (window.Stereonet()->Drawing()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  saved = window.grab().save(folder + "/stereonet.png") && saved;
  window.ViewStereonetAction()->trigger();  // off
  window.Editor()->ViewSourceAction()->trigger();
  window.ViewProblemsAction()->setChecked(true);
  window.resize(1180, 640);
  window.CentralArea()->setSizes({640, 0, 0, 540});
  window.ProblemsView()->View()->selectRow(0);
  QApplication::processEvents();
  saved = window.grab().save(folder + "/source-view.png") && saved;
  window.Editor()->ViewSourceAction()->trigger();
  window.ViewProblemsAction()->setChecked(false);
  window.ViewStereonetAction()->trigger();
  if (argc == 4) {
    window.ViewAnalysisAction()->trigger();
    window.resize(1280, 820);
    window.CentralArea()->setSizes({560, 0, 720});
    window.LoadFile(QString::fromLocal8Bit(argv[3]));
    do {
      QApplication::processEvents();
      QThread::msleep(5);
    } while (window.AnalysisView()->Busy());
    window.GridView()->selectRow(1);
    QApplication::processEvents();
    saved = window.grab().save(folder + "/analysis.png") && saved;
    window.AnalysisView()->Figures()->setCurrentIndex(1);
    QApplication::processEvents();
    saved = window.AnalysisView()->grab().save(folder + "/analysis-mohr.png") && saved;
  }
  return saved ? 0 : 1;
}
