/*
 * Words the totals of a problem list as short phrases, built from its stored counts and not its
 * problems, so a list that holds only counts works too.
 */
#include "document/ProblemCounts.h"

namespace kelvane {

std::string CountOf(int count, std::string_view noun) {
  // The plural just adds an "s", so the noun must be a regular one.
  return std::to_string(count) + ' ' + std::string(noun) + (count == 1 ? "" : "s");
}

std::string ProblemCounts(const ProblemList& problems) {
  return CountOf(problems.Count(Severity::Error), "error") + ", " +
         CountOf(problems.Count(Severity::Warning), "warning") + ", " + CountOf(problems.Count(Severity::Note), "note");
}

std::string ErrorAndWarningCounts(const ProblemList& problems) {
  const int errors = problems.Count(Severity::Error), warnings = problems.Count(Severity::Warning);
  if (errors == 0 && warnings == 0) return {};
  return CountOf(errors, "error") + ", " + CountOf(warnings, "warning");
}

std::string RecordsWithProblems(const ProblemList& problems) {
  // A record with both an error and a warning counts in both numbers, so their sum can exceed the
  // records affected.
  const int errors = problems.RecordsWith(Severity::Error), warnings = problems.RecordsWith(Severity::Warning);
  if (errors == 0 && warnings == 0) return {};
  return CountOf(errors, "record") + " with errors, " + CountOf(warnings, "record") + " with warnings";
}

}  // namespace kelvane
