#pragma once
// The progress of a run over many inputs, on standard error: a bar that
// redraws itself on a terminal, one line per input otherwise.

#include <iosfwd>
#include <string>

#include "cli/ManyInputs.h"

namespace kelvane {

class BatchProgress {
 public:
  BatchProgress(std::ostream& err, bool terminal, int inputCount);

  // One more input is done: its report (or, without a terminal, its name
  // and record count) and, on a terminal, the bar drawn again below it.
  void Finished(const std::string& input, const InputOutcome& outcome);
  // Ends the bar's line.
  void Done();

 private:
  void DrawBar();

  std::ostream& err_;
  bool terminal_;
  int inputCount_;
  int done_ = 0;
  long long records_ = 0;
};

}  // namespace kelvane
