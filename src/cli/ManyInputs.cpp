/*
 * Worker threads draw input indexes from a shared counter and leave each outcome in the slot of
 * its input, while the calling thread walks the slots in input order, writes the outputs and
 * reports progress. The mutex guards the slots, and the condition variable wakes the calling
 * thread when one is filled.
 */
#include "cli/ManyInputs.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>

#include "cli/BatchProgress.h"
#include "document/FailureReason.h"

namespace kelvane {

int RunForEachInput(const std::vector<std::string>& inputs, int jobs, const InputAction& action, std::ostream& out,
                    std::ostream& err, bool errIsTerminal) {
  std::vector<std::optional<InputOutcome>> finished(inputs.size());
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<std::size_t> next{0};

  // One input's outcome: an error of any kind, such as memory running short, fails that input alone.
  auto runOne = [&](std::size_t i) -> InputOutcome {
    try {
      return action(i);
    } catch (...) {
      return {false, 0, inputs[i] + ": " + ReasonOfCurrentException(), {}};
    }
  };
  auto work = [&] {
    for (std::size_t i = next++; i < inputs.size(); i = next++) {
      InputOutcome outcome = runOne(i);
      // Taken only after the action has run, so that conversions overlap and just the hand-over is
      // serialized.
      const std::lock_guard lock(mutex);
      finished[i] = std::move(outcome);
      ready.notify_one();
    }
  };
  // Declared after the slots, mutex, counter and lambdas that the threads use by reference: a
  // jthread joins when destroyed, which must come before those go.
  std::vector<std::jthread> workers;
  // Eight jobs for three inputs give three threads; zero or negative jobs count as one.
  const std::size_t threads = std::min<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), inputs.size());
  try {
    workers.reserve(threads);
    while (workers.size() < threads) workers.emplace_back(work);
  } catch (const std::exception& failure) {  // the system gives no more threads: the inputs wait for those it gave
    err << "kelvane-convert: only " << workers.size() << " of " << threads << " jobs could start ("
        << ReasonOf(failure) << "); converting " << std::max<std::size_t>(workers.size(), 1) << " at a time\n";
  }

  BatchProgress progress(err, errIsTerminal, static_cast<int>(inputs.size()));
  bool allSucceeded = true;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    InputOutcome outcome;
    if (workers.empty()) {
      outcome = runOne(i);  // no thread could start: one input at a time, here
    } else {
      std::unique_lock lock(mutex);
      // The test looks at slot i itself, so a wake-up for another input, or one sent before this
      // wait began, does no harm.
      ready.wait(lock, [&] { return finished[i].has_value(); });
      outcome = std::move(*finished[i]);
      // A moved-from optional still holds a value; the reset empties the slot.
      finished[i].reset();
    }
    out << outcome.output;
    progress.Finished(inputs[i], outcome);
    allSucceeded = allSucceeded && outcome.succeeded;
  }
  progress.Done();
  out.flush();
  return allSucceeded ? 0 : 1;
}

}  // namespace kelvane
