// libFuzzer harness: arbitrary bytes as an input file through the whole headless path.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "PipelineInvariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = kelvane::CheckPipeline(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "pipeline invariant broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
