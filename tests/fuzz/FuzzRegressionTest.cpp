// The fuzzers' invariants, checked without libFuzzer: over every file of the
// seed corpus and over the inputs that once broke a rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TemporaryFolder.h"
#include "conversion/NumberReading.h"
#include "NumberInvariants.h"
#include "PipelineInvariants.h"

namespace kelvane {
namespace {



template <typename Check>
void CheckEveryFileOf(const std::string& harness, Check check) {
  const std::filesystem::path folder = std::filesystem::path(KELVANE_FUZZ_CORPUS) / harness;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(check(ReadBytes(entry.path())), "");
    ++files;
  }
  EXPECT_GT(files, 0) << "no seed files in " << folder;
}

TEST(FuzzCorpus, EverySeedKeepsThePipelineRules) { CheckEveryFileOf("pipeline", CheckPipeline); }

TEST(FuzzCorpus, EverySeedKeepsTheNumberReaderRules) {
  CheckEveryFileOf("read_number", CheckReadNumber);
  for (char separator : {'.', ','})
    CheckEveryFileOf("convert_to_number",
                     [separator](const std::string& text) { return CheckConvertToNumber(text, separator); });
}

// ReadNumber once returned infinity for a text whose value lies beyond
// extended range; every reader must refuse such a text, as ConvertToNumber does.
TEST(FuzzRegression, NumbersBeyondExtendedRangeAreRefused) {
  for (const char* text : {"1E5000", "-1E5000", "9E4932", "1E999999999"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ReadNumber(text).has_value());
    EXPECT_EQ(CheckReadNumber(text), "");
    EXPECT_EQ(CheckConvertToNumber(text, '.'), "");
  }
}

}  // namespace
}  // namespace kelvane
