// libFuzzer harness: arbitrary text through ConvertToNumber with the full
// stop and with the comma as decimal separator, against its grammar.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "NumberInvariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (char separator : {'.', ','}) {
    const std::string problem = kelvane::CheckConvertToNumber(text, separator);
    if (!problem.empty()) {
      std::fprintf(stderr, "ConvertToNumber (separator '%c'): %s\n", separator, problem.c_str());
      std::abort();
    }
  }
  return 0;
}
