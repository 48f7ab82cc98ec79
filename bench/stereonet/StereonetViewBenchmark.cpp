// The stereonet in the desktop program with the largest accepted file (the
// benchmarks' 32,766 mixed lines), a net of 600 x 600 pixels beside the
// grid: a load until the grid's first rows and then the net are painted, a
// resize of the net and a change of selection, with the longest the window's
// events waited meanwhile. Runs offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSignalSpy>
#include <QSplitter>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "MixedInput.h"
#include "app/KelvaneApplication.h"
#include "app/ResultGridView.h"
#include "app/StereonetView.h"
#include "app/TFormMain.h"

namespace kelvane {
namespace {

double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

const QString& LargeFile() {
  static const QString path = [] {
    const auto file = std::filesystem::temp_directory_path() / "kelvane-stereonet-view-bench.txt";
    std::ofstream(file, std::ios::binary) << MakeMixedInput(MaximumLines);
    return QString::fromStdString(file.string());
  }();
  return path;
}

TFormMain& Window() {
  static TFormMain* const window = [] {
    auto* shown = new TFormMain;
    shown->resize(1300, 700);
    shown->ViewStereonetAction()->trigger();
    shown->show();
    shown->CentralArea()->setSizes({700, 600});
    QApplication::processEvents();
    return shown;
  }();
  return *window;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    count += event->type() == QEvent::Paint;
    return false;
  }
};

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The CPU time of the calling thread so far.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The longest single pass of the window's event loop: how long an event
// arriving then would have waited, and how much of it the window's thread
// spent working (the rest it waited for a core, on a busy machine).
struct LongestPass {
  double wall = 0, cpu = 0;
};

// Runs the window's events, as its event loop would, until `done`.
template <typename Done>
void RunEventsUntil(Done done, LongestPass& longest) {
  while (!done()) {
    const Clock::time_point start = Clock::now();
    const double cpuStart = ThreadMilliseconds();
    QApplication::processEvents();
    longest.wall = std::max(longest.wall, MillisecondsSince(start));
    longest.cpu = std::max(longest.cpu, ThreadMilliseconds() - cpuStart);
    if (!done()) QThread::usleep(200);
  }
}

void ReportLongest(benchmark::State& state, const LongestPass& longest) {
  state.counters["longest wait ms"] = longest.wall;
  state.counters["its CPU ms"] = longest.cpu;
}

// What a person sees after Open with the net shown: the time to the grid's
// first rows on the screen (the benchmark's time), the time until the new net
// is painted beside it, and the longest the window's events waited meanwhile.
void LoadToFirstRowsThenNet(benchmark::State& state) {
  TFormMain& window = Window();
  PaintCounter gridPaints(window.GridView()->viewport());
  PaintCounter netPaints(window.Stereonet());
  double net = 0;
  LongestPass longest;
  for (auto _ : state) {
    const int rendersBefore = window.Stereonet()->BaseRenderCount();
    const int gridPaintsBefore = gridPaints.count;
    const Clock::time_point start = Clock::now();
    window.LoadFile(LargeFile());
    LongestPass firstPasses;
    RunEventsUntil([&] { return gridPaints.count > gridPaintsBefore; }, firstPasses);
    state.SetIterationTime(MillisecondsSince(start) / 1000);
    RunEventsUntil([&] { return window.Stereonet()->BaseRenderCount() > rendersBefore; }, longest);
    const int netPaintsAtRender = netPaints.count;
    RunEventsUntil([&] { return netPaints.count > netPaintsAtRender; }, longest);
    net += MillisecondsSince(start);
  }
  state.counters["net painted ms"] = benchmark::Counter(net, benchmark::Counter::kAvgIterations);
  ReportLongest(state, longest);
}
BENCHMARK(LoadToFirstRowsThenNet)->UseManualTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

// A resize of the net: the time until it is painted at its new size (the
// benchmark's time) and the longest the window's events waited meanwhile.
void ResizeNet(benchmark::State& state) {
  TFormMain& window = Window();
  const int rendersBeforeLoad = window.Stereonet()->BaseRenderCount();
  window.LoadFile(LargeFile());
  LongestPass longest;
  RunEventsUntil([&] { return window.Stereonet()->BaseRenderCount() > rendersBeforeLoad; }, longest);
  longest = {};
  int step = 0;
  for (auto _ : state) {
    const int rendersBefore = window.Stereonet()->BaseRenderCount();
    const Clock::time_point start = Clock::now();
    window.resize(window.size() + QSize(0, (++step % 2) ? 40 : -40));  // the net's height follows
    RunEventsUntil([&] { return window.Stereonet()->BaseRenderCount() > rendersBefore; }, longest);
    state.SetIterationTime(MillisecondsSince(start) / 1000);
  }
  ReportLongest(state, longest);
}
BENCHMARK(ResizeNet)->UseManualTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

// A change of selection: the time until the net shows the new highlight,
// painted over the cached base, which is not rendered again.
void SelectRowAndPaint(benchmark::State& state) {
  TFormMain& window = Window();
  const int rendersBeforeLoad = window.Stereonet()->BaseRenderCount();
  window.LoadFile(LargeFile());
  LongestPass longest;
  RunEventsUntil([&] { return window.Stereonet()->BaseRenderCount() > rendersBeforeLoad; }, longest);
  const int rendersBefore = window.Stereonet()->BaseRenderCount();
  QSignalSpy drawn(window.Stereonet(), &StereonetView::Drawn);
  int row = 0;
  for (auto _ : state) {
    const int drawnBefore = static_cast<int>(drawn.count());
    const Clock::time_point start = Clock::now();
    window.GridView()->selectRow(row = (row + 611) % window.Document().FaultCount());  // a record's row each time
    window.Stereonet()->repaint();
    RunEventsUntil([&] { return drawn.count() > drawnBefore; }, longest);
    state.SetIterationTime(MillisecondsSince(start) / 1000);
  }
  state.counters["base renders"] = window.Stereonet()->BaseRenderCount() - rendersBefore;
}
BENCHMARK(SelectRowAndPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

}  // namespace
}  // namespace kelvane

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  kelvane::KelvaneApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(kelvane::LargeFile().toStdString());
  return 0;
}
