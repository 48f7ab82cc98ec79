/*
 * Counts finished inputs and their records, and reports each input as it ends. On a terminal a
 * message overwrites the bar's line and the bar is drawn again below, so it stays last; otherwise
 * each input gets a plain line. Done comes after the last Finished, to end the bar's line.
 */
#include "cli/BatchProgress.h"

#include <ostream>

namespace kelvane {

namespace {
constexpr int BarWidth = 30;
// Back to the start of the line and clear it.
constexpr const char* ClearLine = "\r\x1b[K";
}  // namespace

BatchProgress::BatchProgress(std::ostream& err, bool terminal, int inputCount)
    : err_(err), terminal_(terminal), inputCount_(inputCount) {
  if (terminal_) DrawBar();
}

void BatchProgress::Finished(const std::string& input, const InputOutcome& outcome) {
  ++done_;
  records_ += outcome.records;
  // A failure's report names the file itself; a success's report is a note about it.
  std::string line;
  if (!outcome.succeeded) {
    line = outcome.report;
  } else if (!terminal_) {
    line = input + ": " + std::to_string(outcome.records) + (outcome.records == 1 ? " record" : " records");
    if (!outcome.report.empty()) line += ", " + outcome.report;
  } else if (!outcome.report.empty()) {
    line = input + ": " + outcome.report;
  }
  if (terminal_) {
    if (!line.empty()) err_ << ClearLine << line << '\n';
    DrawBar();
  } else {
    err_ << line << '\n';
    err_.flush();
  }
}

void BatchProgress::Done() {
  if (terminal_) err_ << '\n';
  err_.flush();
}

void BatchProgress::DrawBar() {
  // Rounds down, so the bar fills only at the end: 7 of 8 inputs give 26 of 30. With no inputs it
  // is full, avoiding a division by zero.
  const int filled = inputCount_ ? done_ * BarWidth / inputCount_ : BarWidth;
  err_ << ClearLine << '[' << std::string(static_cast<std::size_t>(filled), '#')
       << std::string(static_cast<std::size_t>(BarWidth - filled), '.') << "] " << done_ << '/' << inputCount_
       << " files, " << records_ << " records";
  err_.flush();
}

}  // namespace kelvane
