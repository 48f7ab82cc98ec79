// Writes the README's pictures of the window: at its first start and with a
// file loaded, at the size it first takes on a 1920 × 1080 screen; at
// 1024 × 700 with the stereonet and the source view beside the grid; with
// the stereonet of that file and one record selected; with the source view
// and the Problems view; with a third file, the analysis panel beside the
// grid. `kelvane_screenshots FOLDER SAMPLE [ANALYSED]` (run offscreen).

#include <QApplication>
#include <QPixmap>
#include <QSplitter>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "app/AnalysisPanel.h"
#include "app/FieldBookEditor.h"
#include "app/KelvaneApplication.h"
#include "app/ProblemsDock.h"
#include "app/ResultGridView.h"
#include "app/SourceEditor.h"
#include "app/StereonetView.h"
#include "app/TFormMain.h"

namespace {

// Lets the window finish what it does off its thread, then paints it.
void Settle(kelvane::TFormMain& window) {
  do {
    QApplication::processEvents();
    QThread::msleep(5);
  } while (window.Loading() || window.Stereonet()->Drawing() || window.AnalysisView()->Busy() ||
           window.Editor()->ConversionPending() || window.Editor()->Source()->Formatting());
  window.repaint();
  QApplication::processEvents();
}

}  // namespace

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
  window.resize(1280, 720);  // two thirds of a 1920 x 1080 screen
  window.show();
  Settle(window);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  bool saved = window.grab().save(folder + "/start-up.png");
  window.LoadFile(QString::fromLocal8Bit(argv[2]));
  Settle(window);
  saved = window.grab().save(folder + "/sample-loaded.png") && saved;

  window.resize(1024, 700);
  window.ViewStereonetAction()->trigger();
  window.Editor()->ViewSourceAction()->trigger();
  window.GridView()->selectRow(4);
  Settle(window);
  saved = window.grab().save(folder + "/small-screen.png") && saved;
  window.Editor()->ViewSourceAction()->trigger();  // off

  window.resize(1180, 560);
  window.ViewProblemsAction()->setChecked(false);  // opened by the load's errors; shown in its own picture below
  window.CentralArea()->setSizes({700, 480, 0, 0});
  Settle(window);
  saved = window.grab().save(folder + "/stereonet.png") && saved;
  window.ViewStereonetAction()->trigger();  // off
  window.Editor()->ViewSourceAction()->trigger();
  window.ViewProblemsAction()->setChecked(true);
  window.resize(1180, 640);
  window.CentralArea()->setSizes({640, 0, 0, 540});
  window.ProblemsView()->View()->selectRow(0);
  Settle(window);
  saved = window.grab().save(folder + "/source-view.png") && saved;
  window.Editor()->ViewSourceAction()->trigger();
  window.ViewProblemsAction()->setChecked(false);
  if (argc == 4) {
    window.ViewAnalysisAction()->trigger();
    window.resize(1280, 820);
    window.CentralArea()->setSizes({560, 0, 720, 0});
    window.LoadFile(QString::fromLocal8Bit(argv[3]));
    Settle(window);
    window.GridView()->selectRow(1);
    Settle(window);
    saved = window.grab().save(folder + "/analysis.png") && saved;
    window.AnalysisView()->Figures()->setCurrentIndex(1);
    Settle(window);
    saved = window.AnalysisView()->grab().save(folder + "/analysis-mohr.png") && saved;
  }
  return saved ? 0 : 1;
}
