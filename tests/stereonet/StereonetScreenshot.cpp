// Writes the README's picture of the window with the stereonet beside the
// grid for a loaded file: `kelvane_stereonet_screenshot OUTPUT.png SAMPLE`
// (run offscreen).

#include <QApplication>
#include <QPixmap>
#include <QSplitter>
#include <cstdio>

#include "app/KelvaneApplication.h"
#include "app/ResultGridView.h"
#include "app/TFormMain.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  kelvane::KelvaneApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: kelvane_stereonet_screenshot OUTPUT.png SAMPLE\n");
    return 2;
  }
  kelvane::TFormMain window;
  window.resize(1180, 560);
  window.ViewStereonet1->trigger();
  window.show();
  window.CentralArea()->setSizes({700, 480});
  window.LoadFile(QString::fromLocal8Bit(argv[2]));
  window.GridView()->selectRow(4);  // one record highlighted
  QApplication::processEvents();
  return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
