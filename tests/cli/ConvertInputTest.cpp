// One input of the converter in-process: an error of any kind that escapes a
// step becomes a failure naming what that step was writing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <new>

#include "cli/ConvertInput.h"

namespace kelvane {
namespace {

// Standard output that runs out of memory as it is written to.
class FailingOutput : public InputReport {
 public:
  bool Output(std::string_view) override { throw std::bad_alloc(); }
  void Note(const std::string&) override {}
};

TEST(ConvertInput, AnErrorThatEscapesAStepNamesWhatItWrote) {
  char folder[] = "/tmp/kelvane-convert-input-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string input = std::string(folder) + "/in.txt";
  std::ofstream(input) << "NS60E R30N N\n";
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string failure;
  } cases[] = {
      {"the table to standard output", {input}, "Cannot write the standard output: Cannot allocate memory"},
      {"--check's list", {"--check", input}, "Cannot write the standard output: Cannot allocate memory"},
      {"the report to standard output", {"--stress", "-", input},
       "Cannot write the standard output: Cannot allocate memory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    const auto call = ParseArguments(c.arguments, problem);
    ASSERT_TRUE(call) << problem;
    FailingOutput report;
    const InputResult result = ConvertInput(*call, input, TargetsOf(*call), report);
    EXPECT_EQ(result.failure, c.failure);
  }
  std::remove(input.c_str());
  ::rmdir(folder);
}

}  // namespace
}  // namespace kelvane
