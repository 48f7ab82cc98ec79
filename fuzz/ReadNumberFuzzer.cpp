// libFuzzer harness: arbitrary text through ReadNumber, against its grammar.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "NumberInvariants.h"

// A non-empty description becomes an abort, which libFuzzer reports as a crash and saves with its
// input; the view carries the length, as the data has no terminator.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = kelvane::CheckReadNumber(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "ReadNumber: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
