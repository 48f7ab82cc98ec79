// The converter writing the exchange formats: --format, the choice by the
// output's extension, and the records left out counted on standard error.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConverterRun.h"
#include "TemporaryFolder.h"

namespace kelvane::testing {
namespace {

const std::string Input = DataPath("exports/input.txt");
const std::string LeftOut =
    ": left out 5 of 13 records: 2 sense not accepted, 1 plane not read, 1 striae not read, 1 sense does not fit "
    "the striae\n";
const std::string ProblemSummary = ": 4 records with errors, 4 records with warnings; kelvane-convert --check lists them\n";

TEST(ExportCommand, FormatWritesEachExchangeFormatToStandardOutput) {
  for (const std::string key : {"csv", "fpl", "rgf", "sat", "slk", "sdr"}) {
    SCOPED_TRACE(key);
    const ConverterRun run = RunConverter({"--format", key, Input});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, ReadBytes(DataPath("exports/expected." + key)));
    // CSV writes every record; the fault formats leave five out and say so.
    EXPECT_EQ(run.err, (key == "csv" ? "" : Input + LeftOut) + Input + ProblemSummary);
  }
}

TEST(ExportCommand, OutputExtensionChoosesTheFormatInAnyCase) {
  TemporaryFolder folder;
  const struct {
    std::string name;
    std::string golden;  // empty: the workbook, checked by its zip signature
  } cases[] = {
      {"faults.CSV", "exports/expected.csv"},
      {"faults.fpl", "exports/expected.fpl"},
      {"faults.Rgf", "exports/expected.rgf"},
      {"faults.sat", "exports/expected.sat"},
      {"faults.slk", "exports/expected.slk"},
      {"faults.sdr", "exports/expected.sdr"},
      {"faults.xlsx", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ConverterRun run = RunConverter({"-o", folder / c.name, Input});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    const std::string written = ReadBytes(folder / c.name);
    if (c.golden.empty()) {
      EXPECT_EQ(written.substr(0, 4), "PK\x03\x04");
    } else {
      EXPECT_EQ(written, ReadBytes(DataPath(c.golden)));
    }
  }
  // --format wins over the extension, and .txt and .mvx keep the layouts Save writes.
  EXPECT_EQ(RunConverter({"--format", "sdr", "-o", folder / "named.txt", Input}).status, 0);
  EXPECT_EQ(ReadBytes(folder / "named.txt"), ReadBytes(DataPath("exports/expected.sdr")));
  EXPECT_EQ(RunConverter({"-o", folder / "grid.mvx", Input}).status, 0);
  EXPECT_EQ(ReadBytes(folder / "grid.mvx"), RunConverter({"--format", "mvx", Input}).out);
}

TEST(ExportCommand, FailedExportKeepsTheOldFileAndNamesIt) {
  TemporaryFolder folder;
  WriteBytes(folder / "old.sdr", "old\n");
  std::filesystem::create_directory(folder / "a folder.csv");
  const ConverterRun run = RunConverter({"-o", folder / "a folder.csv", Input});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Cannot write the file " + (folder / "a folder.csv") + ": Is a directory\n");
  const ConverterRun missing = RunConverter({"-o", folder / "old.sdr", DataPath("exports/no such file.txt")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(ReadBytes(folder / "old.sdr"), "old\n");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a folder.csv", "old.sdr"}));
}

}  // namespace
}  // namespace kelvane::testing
