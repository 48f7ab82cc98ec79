#pragma once
// A large fault-slip file for the benchmarks and the tests: every plane and
// striae notation, comments, blank lines, remarks (some with bytes above 127)
// and a few unreadable records, in the proportions of a long field campaign.

#include <string>

namespace kelvane {

class FaultDocument;

// `lineCount` lines, CR LF ends; the same bytes on every run and machine.
std::string MakeMixedInput(int lineCount);

// The largest mixed file (MaximumLines lines) loaded with the start-up
// options, once per program: for benchmarks of what comes after a load.
const FaultDocument& LargeMixedDocument();

}  // namespace kelvane
