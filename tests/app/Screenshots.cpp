// Writes the README's pictures of the window: at start-up, with a file
// loaded, and with the stereonet of that file beside the grid and one record
// selected, and with the source view and the Problems view of that file.
// `kelvane_screenshots FOLDER SAMPLE` (run offscreen).

#include <QApplication>
#include <QPixmap>
#include <QSplitter>
#include <cstdio>

#include <QTableView>

#include "app/KelvaneApplication.h"
#include "app/ProblemsDock.h"
#include "app/ResultGridView.h"
#include "app/TFormMain.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  kelvane::KelvaneApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: kelvane_screenshots FOLDER SAMPLE\n");
    return 2;
  }
  kelvane::TFormMain window;
  window.show();
  QApplication::processEvents();
  const QString folder = QString::fromLocal8Bit(argv[1]);
  bool saved = window.grab().save(folder + "/start-up.png");
  window.LoadFile(QString::fromLocal8Bit(argv[2]));
  QApplication::processEvents();
  saved = window.grab().save(folder + "/sample-loaded.png") && saved;
  window.resize(1180, 560);
  window.ViewStereonet1->trigger();
  window.CentralArea()->setSizes({700, 480});
  window.GridView()->selectRow(4);
  QApplication::processEvents();
  saved = window.grab().save(folder + "/stereonet.png") && saved;
  window.ViewStereonet1->trigger();
  window.ViewSource1->trigger();
  window.ViewProblems1->setChecked(true);
  window.resize(1180, 640);
  window.CentralArea()->setSizes({640, 540});
  window.Problems()->View()->selectRow(0);
  QApplication::processEvents();
  saved = window.grab().save(folder + "/source-view.png") && saved;
  return saved ? 0 : 1;
}
