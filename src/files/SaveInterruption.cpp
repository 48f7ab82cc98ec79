#include "files/SaveInterruption.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace kelvane {

namespace {

// Sequentially consistent, so that a signal and a save that starts at the
// same moment cannot both miss each other: either the handler sees the save
// and leaves the ending to it, or the save sees the signal and does nothing.
std::atomic<int> savesInProgress{0};
std::atomic<int> endingSignal{0};

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Ends the program by `signal` as its default action does. Only
// async-signal-safe calls: it also runs in the handler.
void EndBy(int signal) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  ::sigaction(signal, &byDefault, nullptr);
  ::kill(::getpid(), signal);
}

void WaitForSaves(int signal) {
  endingSignal.store(signal);
  if (savesInProgress.load() == 0) EndBy(signal);
}

}  // namespace

void HoldEndingSignalsDuringSaves() {
  for (const int signal : EndingSignals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction holding {};
    holding.sa_handler = WaitForSaves;
    ::sigemptyset(&holding.sa_mask);
    holding.sa_flags = SA_RESTART;
    ::sigaction(signal, &holding, nullptr);
  }
}

SaveInProgress::SaveInProgress() { savesInProgress.fetch_add(1); }

SaveInProgress::~SaveInProgress() {
  if (savesInProgress.fetch_sub(1) == 1)
    if (const int signal = endingSignal.load()) EndBy(signal);
}

bool SaveInProgress::Interrupted() { return endingSignal.load() != 0; }

}  // namespace kelvane
