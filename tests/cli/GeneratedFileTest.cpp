// The converter on the largest file a load accepts (the generated mixed
// file of the benchmarks): its output keeps the exact bytes it had before
// the converter was made leaner, under several option combinations. The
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
      {{}, 1343675, 0x3698dc0f16ca6aa7u},
      {{"--precision", "int", "--convention", "rhr"}, 1086856, 0x98e62fb3e7bf1416u},
      {{"--format", "mvx", "--convention", "lhr"}, 894903, 0xf17f1f8f9478b950u},
      {{"--format", "mvx", "--precision", "int"}, 649650, 0xf81400957134571du},
      {{"--no-projection"}, 1343362, 0x1b47ecd9f30312b4u},
      {{"--decimal-separator", ",", "--format", "mvx"}, 882094, 0x0f697aa103f801a7u},
      {{"--decimal-separator", ",", "--precision", "float", "--convention", "rhr"}, 1312753, 0x8ecee8ff720fce57u},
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
