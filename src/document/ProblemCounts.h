#pragma once
// The counts of a problem list as both programs write them: the converter
// on standard error, the window in its status bar.

#include <string>
#include <string_view>

#include "document/Problems.h"

namespace kelvane {

// "1 error", "0 warnings": a count and its noun, plural but for one.
std::string CountOf(int count, std::string_view noun);

// "2 errors, 1 warning, 0 notes": every problem by severity, as --check counts them.
std::string ProblemCounts(const ProblemList& problems);

// "2 errors, 0 warnings", or empty when there are neither: the window's status bar.
std::string ErrorAndWarningCounts(const ProblemList& problems);

// "1 record with errors, 3 records with warnings": the records a conversion
// wrote with problems, or empty when none has an error or a warning.
std::string RecordsWithProblems(const ProblemList& problems);

}  // namespace kelvane
