#pragma once
// A large fault-slip file for the benchmarks and the tests: every plane and
// striae notation, comments, blank lines, remarks (some with bytes above 127)
// and a few unreadable records, in the proportions of a long field campaign.

#include <string>

namespace kelvane {

// `lineCount` lines, CR LF ends; the same bytes on every run and machine.
std::string MakeMixedInput(int lineCount);

}  // namespace kelvane
