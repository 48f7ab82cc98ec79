// Writes the README's pictures of the window: at start-up, with a file
// loaded, and with the stereonet of that file beside the grid and one record
// selected. `kelvane_screenshots FOLDER SAMPLE` (run offscreen).

#include <QApplication>
#include <QPixmap>
#include <QSplitter>
#include <cstdio>

#include "app/KelvaneApplication.h"
#include "app/ResultGridView.h"
#include "app/StereonetView.h"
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
  window.repaint();
  // The net is drawn off the window's thread: wait until it is shown.
  while (window.Stereonet()->Drawing()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  saved = window.grab().save(folder + "/stereonet.png") && saved;
  return saved ? 0 : 1;
}
