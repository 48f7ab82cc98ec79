// The stereonet in the desktop program with the largest accepted file (the
// benchmarks' 32,766 mixed lines), a net of 600 x 600 pixels beside the
// grid: a load until the net is painted, the net's part of it, and a change
// of selection. Runs offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSplitter>
#include <QThread>
#include <algorithm>
#include <chrono>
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
    shown->ViewStereonet1->trigger();
    shown->show();
    shown->CentralArea()->setSizes({700, 600});
    QApplication::processEvents();
    return shown;
  }();
  return *window;
}

// What a person waits for: from Open to the new net on the screen.
void LoadToNetPainted(benchmark::State& state) {
  TFormMain& window = Window();
  for (auto _ : state) {
    window.LoadFile(LargeFile());
    window.Stereonet()->repaint();  // builds the picture and renders the base, as the next frame would
  }
}
BENCHMARK(LoadToNetPainted)->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

void NetAfterLoad(benchmark::State& state) {
  TFormMain& window = Window();
  for (auto _ : state) {
    state.PauseTiming();
    window.LoadFile(LargeFile());
    state.ResumeTiming();
    window.Stereonet()->repaint();
  }
}
BENCHMARK(NetAfterLoad)->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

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

// Runs the window's events, as its event loop would, until `done`; the
// longest single pass over the waiting events (how long an event arriving
// then would have waited) goes into `longestPass`.
template <typename Done>
void RunEventsUntil(Done done, double& longestPass) {
  while (!done()) {
    const Clock::time_point start = Clock::now();
    QApplication::processEvents();
    longestPass = std::max(longestPass, MillisecondsSince(start));
    if (!done()) QThread::usleep(200);
  }
}

// What a person sees after Open with the net shown: the time to the grid's
// first rows on the screen (the benchmark's time), the time until the new net
// is painted beside it, and the longest the window's events waited meanwhile.
void LoadToFirstRowsThenNet(benchmark::State& state) {
  TFormMain& window = Window();
  PaintCounter gridPaints(window.GridView()->viewport());
  PaintCounter netPaints(window.Stereonet());
  double net = 0, longest = 0;
  for (auto _ : state) {
    const int rendersBefore = window.Stereonet()->BaseRenderCount();
    const int gridPaintsBefore = gridPaints.count;
    const Clock::time_point start = Clock::now();
    window.LoadFile(LargeFile());
    double firstPass = 0;
    RunEventsUntil([&] { return gridPaints.count > gridPaintsBefore; }, firstPass);
    state.SetIterationTime(MillisecondsSince(start) / 1000);
    int netPaintsAfterRender = -1;
    RunEventsUntil(
        [&] {
          if (netPaintsAfterRender < 0 && window.Stereonet()->BaseRenderCount() > rendersBefore)
            netPaintsAfterRender = netPaints.count;
          return netPaintsAfterRender >= 0 && netPaints.count > netPaintsAfterRender - 1 &&
                 window.Stereonet()->BaseRenderCount() > rendersBefore;
        },
        longest);
    net += MillisecondsSince(start);
  }
  state.counters["net painted ms"] = benchmark::Counter(net, benchmark::Counter::kAvgIterations);
  state.counters["longest wait ms"] = longest;
}
BENCHMARK(LoadToFirstRowsThenNet)->UseManualTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

// A resize of the net: the time until it is painted at its new size (the
// benchmark's time) and the longest the window's events waited meanwhile.
void ResizeNet(benchmark::State& state) {
  TFormMain& window = Window();
  window.LoadFile(LargeFile());
  double longest = 0;
  RunEventsUntil([&] { return window.Stereonet()->BaseRenderCount() > 0; }, longest);
  longest = 0;
  int step = 0;
  for (auto _ : state) {
    const int rendersBefore = window.Stereonet()->BaseRenderCount();
    const Clock::time_point start = Clock::now();
    window.resize(window.size() + QSize((++step % 2) ? 40 : -40, 0));
    RunEventsUntil([&] { return window.Stereonet()->BaseRenderCount() > rendersBefore; }, longest);
    state.SetIterationTime(MillisecondsSince(start) / 1000);
  }
  state.counters["longest wait ms"] = longest;
}
BENCHMARK(ResizeNet)->UseManualTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

// Only the highlights are painted, over the cached base.
void SelectRowAndPaint(benchmark::State& state) {
  TFormMain& window = Window();
  window.LoadFile(LargeFile());
  window.Stereonet()->repaint();
  const int rendersBefore = window.Stereonet()->BaseRenderCount();
  int row = 0;
  for (auto _ : state) {
    window.GridView()->selectRow(row = (row + 611) % MaximumLines);
    window.Stereonet()->repaint();
  }
  state.counters["base renders"] = window.Stereonet()->BaseRenderCount() - rendersBefore;
}
BENCHMARK(SelectRowAndPaint)->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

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
