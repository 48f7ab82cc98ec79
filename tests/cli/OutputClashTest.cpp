// Two outputs of one run that are one file, by any spelling or link, are a
// usage error before anything is written: the file would keep only the last.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ConverterProcess.h"

namespace kelvane::testing {
namespace {

const std::string Line = "NS60E R30N N\n";

TEST(OutputClash, OutputsThatAreOneFileAreAUsageError) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;  // run in a folder holding in.txt, b.txt and the links below
    std::string problem;
  } cases[] = {
      {"-o and --stress", {"-o", "x.txt", "--stress", "x.txt", "in.txt"},
       "-o x.txt and --stress x.txt would write one file"},
      {"-o and --plot", {"-o", "x.svg", "--plot", "x.svg", "in.txt"}, "-o x.svg and --plot x.svg would write one file"},
      {"--plot and --stress", {"--plot", "x.svg", "--stress", "x.svg", "in.txt"},
       "--plot x.svg and --stress x.svg would write one file"},
      {"spelled otherwise", {"-o", "./x.txt", "--stress", "x.txt", "in.txt"},
       "-o ./x.txt and --stress x.txt would write one file"},
      {"a symbolic link", {"-o", "link.txt", "--stress", "target.txt", "in.txt"},
       "-o link.txt and --stress target.txt would write one file"},
      {"a dangling link and the file it makes", {"-o", "dangling.txt", "--plot", "made.svg", "in.txt"},
       "-o dangling.txt and --plot made.svg would write one file"},
      {"hard links", {"-o", "hard1.txt", "--stress", "hard2.txt", "in.txt"},
       "-o hard1.txt and --stress hard2.txt would write one file"},
      {"--output-dir outputs that are hard links", {"--output-dir", "out", "in.txt", "b.txt"},
       "in.txt and b.txt would both be written to one file: out/in.txt and out/b.txt are links of it"},
      {"--output-dir outputs, one a symbolic link to the other",
       {"--format", "csv", "--output-dir", "out", "in.txt", "b.txt"},
       "in.txt and b.txt would both be written to one file: out/in.csv and out/b.csv are links of it"},
  };
  ScratchFolder folder;
  WriteBytes(folder / "in.txt", Line);
  WriteBytes(folder / "b.txt", Line);
  WriteBytes(folder / "target.txt", "kept\n");
  WriteBytes(folder / "hard1.txt", "kept\n");
  std::filesystem::create_directory(folder / "out");
  WriteBytes(folder / "out/in.txt", "kept\n");
  ASSERT_EQ(::link((folder / "hard1.txt").c_str(), (folder / "hard2.txt").c_str()), 0);
  ASSERT_EQ(::link((folder / "out/in.txt").c_str(), (folder / "out/b.txt").c_str()), 0);
  std::filesystem::create_symlink("target.txt", folder / "link.txt");
  std::filesystem::create_symlink("made.svg", folder / "dangling.txt");
  std::filesystem::create_symlink("in.csv", folder / "out/b.csv");
  WriteBytes(folder / "out/in.csv", "kept\n");
  const std::vector<std::string> before = folder.Entries();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ConverterRun run = RunConverter(c.arguments, {.workingFolder = folder.Path()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "kelvane-convert: " + c.problem);
    EXPECT_EQ(folder.Entries(), before);
    for (const char* kept : {"target.txt", "hard1.txt", "out/in.txt", "out/in.csv"})
      EXPECT_EQ(ReadBytes(folder / kept), "kept\n");
  }
  // A device passes every output on, as the shell's redirections do.
  const ConverterRun discarded = RunConverter({"-o", "/dev/null", "--stress", "/dev/null", "in.txt"},
                                              {.workingFolder = folder.Path()});
  EXPECT_EQ(discarded.status, 1);  // not a usage error: too few faults to invert
  EXPECT_EQ(discarded.err.rfind("Cannot invert the stress: ", 0), 0u) << discarded.err;
  // Two outputs that are two files are written both.
  const ConverterRun both = RunConverter({"-o", "table.txt", "--stress", "report.txt", "in.txt"},
                                         {.workingFolder = folder.Path()});
  EXPECT_EQ(both.status, 1);  // one fault is too few to invert, and the report says so
  EXPECT_EQ(ReadBytes(folder / "table.txt"), RunConverter({folder / "in.txt"}).out);
  EXPECT_FALSE(ReadBytes(folder / "report.txt").empty());
}

}  // namespace
}  // namespace kelvane::testing
