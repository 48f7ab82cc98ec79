// The stereonet in the desktop program with the largest accepted file (the
// benchmarks' 32,766 mixed lines), a net of 600 x 600 pixels beside the
// grid: a load until the net is painted, the net's part of it, and a change
// of selection. Runs offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSplitter>
#include <algorithm>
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
