// How long the window's event loop is kept waiting while it works on the
// largest accepted field book (32,766 lines mixing every notation): a timer
// asks to run every 20 ms, and each action reports the longest wait between
// two of its runs beyond those 20 ms, how many waits passed 100 ms, and the
// time until the action's work was all done. Runs offscreen at the window's
// first-start size; `kelvane_event_loop_bench [REPEATS]`.

#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <memory>
#include <vector>

#include "MixedInput.h"
#include "QuietDialogs.h"
#include "app/AnalysisPanel.h"
#include "app/FieldBookEditor.h"
#include "app/KelvaneApplication.h"
#include "app/LiveConversion.h"
#include "app/SourceEditor.h"
#include "app/StereonetView.h"
#include "app/TFormMain.h"
#include "document/FaultDocument.h"

namespace kelvane {
namespace {

// The CPU time of the calling thread, in milliseconds.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Measures the gaps between the runs of a 20 ms timer, and how much of the
// longest the window's thread spent working (the rest it waited for a core).
class EventLoopProbe {
 public:
  static constexpr int Interval = 20;

  EventLoopProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(Interval);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 gap = clock_.restart();
      const double cpu = ThreadMilliseconds();
      if (gap - Interval > worst_) {
        worst_ = gap - Interval;
        worstWork_ = cpu - cpu_;
      }
      if (gap - Interval > 100) ++over100_;
      cpu_ = cpu;
    });
  }
  void Start() {
    worst_ = 0;
    worstWork_ = 0;
    over100_ = 0;
    cpu_ = ThreadMilliseconds();
    clock_.start();
    timer_.start();
  }
  void Stop() { timer_.stop(); }
  qint64 Worst() const { return worst_; }
  double WorstWork() const { return worstWork_; }
  int Over100() const { return over100_; }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  double cpu_ = 0;
  qint64 worst_ = 0;
  double worstWork_ = 0;
  int over100_ = 0;
};

struct Outcome {
  qint64 worst = 0;
  double work = 0;  // of the window's thread, in the longest wait
  int over100 = 0;
  qint64 done = -1;  // -1: not done within the time allowed
};

// The longest an action may run before its row says so.
constexpr int AllowedMilliseconds = 90000;

// Runs `action` from the event loop, as a menu item or a key would, and
// keeps the loop running until `finished` holds (and 200 ms more, for the
// paints and deliveries that follow), or until the time allowed is over.
Outcome Measure(EventLoopProbe& probe, const std::function<void()>& action, const std::function<bool()>& finished) {
  probe.Start();
  QElapsedTimer clock;
  clock.start();
  QTimer::singleShot(0, action);
  QTest::qWait(EventLoopProbe::Interval);
  Outcome outcome;
  if (QTest::qWaitFor(finished, AllowedMilliseconds)) outcome.done = clock.elapsed();
  QTest::qWait(200);
  probe.Stop();
  outcome.worst = probe.Worst();
  outcome.work = probe.WorstWork();
  outcome.over100 = probe.Over100();
  return outcome;
}

struct Row {
  const char* action;
  std::vector<Outcome> runs;
};

void Print(const std::vector<Row>& rows) {
  std::printf("%-62s %26s %12s %16s\n", "Action", "longest wait (its work), ms", "waits > 100", "done after (ms)");
  for (const Row& row : rows) {
    std::vector<qint64> worst, done;
    double work = 0;
    int over = 0;
    for (const Outcome& run : row.runs) {
      if (worst.empty() || run.worst >= *std::max_element(worst.begin(), worst.end())) work = run.work;  // of the longest
      worst.push_back(run.worst);
      done.push_back(run.done < 0 ? std::numeric_limits<qint64>::max() : run.done);
      over = std::max(over, run.over100);
    }
    std::sort(worst.begin(), worst.end());
    std::sort(done.begin(), done.end());
    const qint64 median = done[done.size() / 2];
    std::printf("%-62s %6lld (max %5lld, %5.0f) %12d %16s\n", row.action,
                static_cast<long long>(worst[worst.size() / 2]), static_cast<long long>(worst.back()), work, over,
                median == std::numeric_limits<qint64>::max()
                    ? "over 90 s"
                    : std::to_string(median).c_str());
  }
}

}  // namespace
}  // namespace kelvane

int main(int argc, char** argv) {
  using namespace kelvane;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  KelvaneApplication application(argc, argv);
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  QTemporaryDir folder;
  const QString path = folder.filePath("mixed.txt");
  {
    QFile file(path);
    const std::string bytes = MakeMixedInput(MaximumLines);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }

  EventLoopProbe probe;
  std::vector<Row> rows = {
      {"File > Open of the field book", {}},
      {"F5 (Reload) with the source view open", {}},
      {"a keystroke in the source view, to the views updated", {}},
      {"View > Stereonet opened, to the net drawn", {}},
      {"View > Analysis opened, to the best fit shown", {}},
      {"... then its bootstrap of 200 resamples", {}},
      {"a best fit with 200 resamples (a new seed), to the end", {}},
      {"File > Open while an edit's conversion runs", {}},
      {"File > New while the bootstrap runs", {}},
  };
  for (int run = 0; run < repeats; ++run) {
    auto dialogs = std::make_unique<QuietDialogs>();
    QuietDialogs* quiet = dialogs.get();
    TFormMain window(std::move(dialogs), folder.filePath("recovery"), folder.filePath("settings.conf"));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    FieldBookEditor* editor = window.Editor();
    AnalysisPanel* analysis = window.AnalysisView();
    const auto loaded = [&] { return !window.Loading() && !editor->ConversionPending() && !editor->Source()->Formatting(); };
    const auto settle = [&](const std::function<bool()>& done) {
      if (!QTest::qWaitFor(done, AllowedMilliseconds)) std::fprintf(stderr, "the window did not settle\n");
    };

    quiet->toOpen = {path};
    rows[0].runs.push_back(Measure(probe, [&] { window.Open1->trigger(); }, loaded));
    editor->ViewSourceAction()->setChecked(true);
    settle(loaded);
    rows[1].runs.push_back(Measure(probe, [&] { editor->ReloadAction()->trigger(); }, loaded));
    editor->Source()->setFocus();
    rows[2].runs.push_back(Measure(probe, [&] { QTest::keyClick(editor->Source(), Qt::Key_Space); }, loaded));
    editor->Source()->undo();
    settle(loaded);
    editor->ViewSourceAction()->setChecked(false);
    rows[3].runs.push_back(
        Measure(probe, [&] { window.ViewStereonetAction()->setChecked(true); }, [&] { return !window.Stereonet()->Drawing(); }));
    window.ViewStereonetAction()->setChecked(false);
    rows[4].runs.push_back(Measure(probe, [&] { window.ViewAnalysisAction()->setChecked(true); },
                                   [&] { return analysis->ShownAnalysis() != nullptr; }));
    rows[5].runs.push_back(Measure(probe, [] {}, [&] { return !analysis->Busy(); }));
    rows[6].runs.push_back(
        Measure(probe, [&] { analysis->SeedBox()->setValue(analysis->SeedBox()->value() + 1); }, [&] { return !analysis->Busy(); }));
    window.ViewAnalysisAction()->setChecked(false);  // its bootstrap is cancelled with the next load
    editor->ViewSourceAction()->setChecked(true);
    editor->Source()->setFocus();
    quiet->toOpen = {path};
    rows[7].runs.push_back(Measure(probe, [&] {
      QTest::keyClick(editor->Source(), Qt::Key_Space);
      QTimer::singleShot(LiveConversion::PauseMilliseconds + 5, &window, [&] { window.Open1->trigger(); });
    }, [&] { return loaded() && window.Document().FaultCount() > 0 && !editor->HasUnsavedEdits(); }));
    window.ViewAnalysisAction()->setChecked(true);
    settle([&] { return analysis->Progress()->isVisible(); });  // the bootstrap runs
    rows[8].runs.push_back(Measure(probe, [&] { editor->NewAction()->trigger(); },
                                   [&] { return loaded() && !analysis->Busy(); }));
    window.ViewAnalysisAction()->setChecked(false);
    editor->ViewSourceAction()->setChecked(false);
  }
  std::printf("File: %d lines; window %s; %d runs (the median, and the largest of the runs)\n", MaximumLines,
              "at its first-start size", repeats);
  Print(rows);
  return 0;
}
