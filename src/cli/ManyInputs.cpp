#include "cli/ManyInputs.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <exception>
#include <optional>
#include <ostream>
#include <thread>

#include "cli/BatchProgress.h"

namespace kelvane {

int RunForEachInput(const std::vector<std::string>& inputs, int jobs, const InputAction& action, std::ostream& out,
                    std::ostream& err, bool errIsTerminal) {
  std::vector<std::optional<InputOutcome>> finished(inputs.size());
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<std::size_t> next{0};

  auto work = [&] {
    for (std::size_t i = next++; i < inputs.size(); i = next++) {
      InputOutcome outcome;
      try {
        outcome = action(i);
      } catch (const std::exception& failure) {  // such as memory running out: this input fails alone
        outcome = {false, 0, inputs[i] + ": " + failure.what(), {}};
      }
      const std::lock_guard lock(mutex);
      finished[i] = std::move(outcome);
      ready.notify_one();
    }
  };
  std::vector<std::jthread> workers;
  const std::size_t threads = std::min<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), inputs.size());
  for (std::size_t t = 0; t < threads; ++t) workers.emplace_back(work);

  BatchProgress progress(err, errIsTerminal, static_cast<int>(inputs.size()));
  bool allSucceeded = true;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    InputOutcome outcome;
    {
      std::unique_lock lock(mutex);
      ready.wait(lock, [&] { return finished[i].has_value(); });
      outcome = std::move(*finished[i]);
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
