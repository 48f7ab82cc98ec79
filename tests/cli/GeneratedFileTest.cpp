// The converter on the largest file a load accepts (the generated mixed
// file of the benchmarks): its output keeps the exact bytes it had before
// the converter was made leaner, under several option combinations. The
// planes and dips that took a decimal part (its 164 records written
// NS45.5E) changed those lines alone, each from "?" to its angles. The
// expected outputs are too large to keep as files, so each is held as its
// size and a 64-bit FNV-1a hash of its bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ConverterProcess.h"
#include "MixedInput.h"
#include "document/FaultDocument.h"

namespace kelvane::testing {
namespace {

std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3u;
  return hash;
}

TEST(GeneratedFile, OutputKeepsItsBytesUnderEachOptionCombination) {
  ScratchFolder folder;
  const std::string input = folder / "mixed.txt";
  WriteBytes(input, MakeMixedInput(MaximumLines));
  const struct {
    std::vector<std::string> options;
    std::size_t size;
    std::uint64_t hash;
  } cases[] = {
      {{}, 1345643, 0x5eaeabb09a2c5f3fu},
      {{"--precision", "int", "--convention", "rhr"}, 1087676, 0xe4680e1333d2f488u},
      {{"--format", "mvx", "--convention", "lhr"}, 896707, 0xa2af7a148f463d18u},
      {{"--format", "mvx", "--precision", "int"}, 650306, 0x5ef4b6b5f1151419u},
      {{"--no-projection"}, 1345330, 0x728855a5461b1d14u},
      {{"--decimal-separator", ",", "--format", "mvx"}, 884062, 0x6ce371fe17bc2b53u},
      {{"--decimal-separator", ",", "--precision", "float", "--convention", "rhr"}, 1314885, 0xfa35ec5046a39625u},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.options;
    arguments.push_back(input);
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const ConverterRun run = RunConverter(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(WithoutProblemSummary(run.err), "");
    EXPECT_EQ(run.out.size(), c.size);
    EXPECT_EQ(Fnv1a(run.out), c.hash);
  }
  // Written to a file, the same bytes.
  ASSERT_EQ(RunConverter({"-o", folder / "out.txt", input}).status, 0);
  EXPECT_EQ(Fnv1a(ReadBytes(folder / "out.txt")), cases[0].hash);
}

}  // namespace
}  // namespace kelvane::testing
