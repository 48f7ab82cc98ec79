// The stereonet in the desktop program with the largest accepted file (the
// benchmarks' 32,766 mixed lines): the time from the start of a load to the
// shown net painted, the net's part of it, and a change of selection.
// Runs offscreen; `kelvane_stereonet_view_bench [LOADS]`.

#include <QApplication>
#include <QFile>
#include <QSplitter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "MixedInput.h"
#include "app/KelvaneApplication.h"
#include "app/ResultGridView.h"
#include "app/StereonetView.h"
#include "app/TFormMain.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Report(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("%-34s min %7.1f ms   median %7.1f ms   max %7.1f ms   (%zu runs)\n", what, times.front(),
              times[times.size() / 2], times.back(), times.size());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  kelvane::KelvaneApplication application(argc, argv);
  const int loads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  QTemporaryDir folder;
  const QString path = folder.filePath("mixed.txt");
  QFile file(path);
  const std::string bytes = kelvane::MakeMixedInput(kelvane::MaximumLines);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return 1;
  }
  file.close();

  // A net of 600 x 600 pixels beside the grid.
  kelvane::TFormMain window;
  window.resize(1300, 700);
  window.ViewStereonet1->trigger();
  window.show();
  window.CentralArea()->setSizes({1300 - 600, 600});
  QApplication::processEvents();
  kelvane::StereonetView* net = window.Stereonet();

  std::vector<double> loadToNet, netAlone;
  for (int run = 0; run < loads; ++run) {
    const Clock::time_point start = Clock::now();
    window.LoadFile(path);
    const Clock::time_point loaded = Clock::now();
    net->repaint();  // builds the picture and renders the base, as the next frame would
    netAlone.push_back(MillisecondsSince(loaded));
    loadToNet.push_back(MillisecondsSince(start));
    QApplication::processEvents();
  }

  std::vector<double> selections;
  for (int row = 0; row < 50; ++row) {
    const Clock::time_point start = Clock::now();
    window.GridView()->selectRow(row * 600);
    net->repaint();
    selections.push_back(MillisecondsSince(start));
  }

  std::printf("File: %d lines; %d records; net %d x %d pixels\n", kelvane::MaximumLines,
              window.Document().FaultCount(), net->width(), net->height());
  Report("Load to the net painted:", loadToNet);
  Report("The net's part (build + draw):", netAlone);
  Report("Select a row, paint highlights:", selections);
  std::printf("Base renders: %d for %d loads\n", net->BaseRenderCount(), loads);
  return 0;
}
