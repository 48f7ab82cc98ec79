// The desktop program with the largest accepted file (32,766 lines that mix
// every notation): the time from the start of a load to the grid showing
// its first rows, the time to scroll it a page, and the program's peak
// memory. Runs offscreen; `kelvane_first_rows_bench [LOADS]`.

#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "MixedInput.h"
#include "app/GridModel.h"
#include "app/ResultGridView.h"
#include "app/KelvaneApplication.h"
#include "app/TFormMain.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Report(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("%-28s min %7.1f ms   median %7.1f ms   max %7.1f ms   (%zu runs)\n", what, times.front(),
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

  kelvane::TFormMain window;
  window.show();
  QApplication::processEvents();
  QWidget* viewport = window.GridView()->viewport();

  std::vector<double> firstRows;
  for (int run = 0; run < loads; ++run) {
    const Clock::time_point start = Clock::now();
    window.LoadFile(path);
    viewport->repaint();  // paints the rows in view now, as the next frame would
    firstRows.push_back(MillisecondsSince(start));
    QApplication::processEvents();
  }

  QScrollBar* scroll = window.GridView()->verticalScrollBar();
  std::vector<double> pages;
  for (int page = 0; page < 200; ++page) {
    const Clock::time_point start = Clock::now();
    scroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
    viewport->repaint();
    pages.push_back(MillisecondsSince(start));
  }
  const Clock::time_point jump = Clock::now();
  scroll->setValue(scroll->maximum());
  viewport->repaint();
  const double toEnd = MillisecondsSince(jump);

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);  // the program's peak, before the comparison below adds to it

  // The same load without the window: what the core's stages take of it.
  std::vector<double> coreOnly;
  for (int run = 0; run < loads; ++run) {
    kelvane::FaultDocument document;
    const Clock::time_point start = Clock::now();
    document.Load(path.toStdString(), kelvane::Options{});
    coreOnly.push_back(MillisecondsSince(start));
  }

  std::printf("File: %d lines, %zu bytes; %d records shown\n", kelvane::MaximumLines, bytes.size(),
              window.Document().FaultCount());
  Report("Load to first rows:", firstRows);
  Report("The core's load alone:", coreOnly);
  Report("Scroll one page and paint:", pages);
  std::printf("%-28s %7.1f ms\n", "Jump to the last row:", toEnd);
  std::printf("%-28s %7.1f MB (%ld kB)\n", "Peak memory (whole program):", usage.ru_maxrss / 1024.0, usage.ru_maxrss);
  return 0;
}
