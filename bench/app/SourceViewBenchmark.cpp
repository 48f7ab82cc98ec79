// The source view on the largest accepted file (32,766 lines that mix every
// notation), offscreen: opening the view (text, colours and underlines
// painted), one keystroke as the window handles it, and an edit to the
// grid, the net and the problems updated (the pause before a conversion
// starts is left out: it is the time typing may go on undisturbed).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>

#include "MixedInput.h"
#include "QuietDialogs.h"
#include "app/FieldBookEditor.h"
#include "app/KelvaneApplication.h"
#include "app/LiveConversion.h"
#include "app/SourceEditor.h"
#include "app/TFormMain.h"

namespace kelvane {
namespace {

using Clock = std::chrono::steady_clock;

struct Fixture {
  QTemporaryDir folder;
  QString path = folder.filePath("mixed.txt");
  Fixture() {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray::fromStdString(MakeMixedInput(32766)));
  }
  std::unique_ptr<TFormMain> Window() {
    auto window = std::make_unique<TFormMain>(std::make_unique<QuietDialogs>(), folder.filePath("recovery"),
                                              folder.filePath("settings.conf"));
    window->resize(1200, 800);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) std::abort();
    window->LoadFile(path);
    return window;
  }
};

Fixture& Files() {
  static Fixture fixture;
  return fixture;
}

void OpenSourceView(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto window = Files().Window();
    state.ResumeTiming();
    window->Editor()->ViewSourceAction()->setChecked(true);
    window->Editor()->Source()->viewport()->repaint();
  }
}

void Keystroke(benchmark::State& state) {
  auto window = Files().Window();
  window->Editor()->ViewSourceAction()->setChecked(true);
  window->Editor()->Source()->setFocus();
  for (auto _ : state) {
    QTest::keyClick(window->Editor()->Source(), Qt::Key_A);
    window->Editor()->Source()->viewport()->repaint();
  }
}

void EditToUpdated(benchmark::State& state) {
  auto window = Files().Window();
  window->Editor()->ViewSourceAction()->setChecked(true);
  for (auto _ : state) {
    window->Editor()->Source()->insertPlainText(" ");
    const auto start = Clock::now();
    if (!QTest::qWaitFor([&] { return !window->Editor()->ConversionPending(); }, 10000))
      state.SkipWithError("no conversion");
    QApplication::processEvents();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds - LiveConversion::PauseMilliseconds / 1000.0);
  }
}

BENCHMARK(OpenSourceView)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Keystroke)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(EditToUpdated)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
}  // namespace kelvane

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  kelvane::KelvaneApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
