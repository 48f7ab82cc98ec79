// The converter's refusals: what it says on standard error, its exit status,
// and that a failed run leaves no output file, whole or partial.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ConverterProcess.h"

namespace kelvane::testing {
namespace {

// Each line gets its own \n, so a row passed with a trailing \r comes out ending in CR LF; a count
// of 0 gives an empty text.
std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\n";
  return text;
}

// Expects a refusal to leave standard output empty and to say exactly the message, no more.
// Failures are reported at these lines rather than at the call, so callers that loop over cases
// name the current one with SCOPED_TRACE.
void ExpectFailure(const ConverterRun& run, int status, const std::string& message) {
  EXPECT_EQ(run.status, status);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, message);
}

TEST(ConverterFailure, InputThatCannotBeLoadedWritesNothing) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "fieldwork");
  // One record more than the 32766 that LargestFileIsConverted expects to succeed, so the two
  // tests hold both sides of the limit.
  WriteBytes(folder / "long.txt", Lines(32767, "NS60E R30N N"));
  const struct {
    std::string input;
    std::string message;
  } cases[] = {
      {folder / "missing.txt", "Cannot open the file " + folder / "missing.txt" + ": No such file or directory\n"},
      {folder / "fieldwork", "Cannot open the file " + folder / "fieldwork" + ": Is a directory\n"},
      {folder / "long.txt", "The data file contains too many data.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // The refusal must be the same with and without an output file, and with one the file must not
    // even be created.
    ExpectFailure(RunConverter({c.input}), 1, c.message);
    ExpectFailure(RunConverter({"-o", folder / "out.mvx", c.input}), 1, c.message);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.mvx"));
  }
}

TEST(ConverterFailure, LargestFileIsConverted) {
  ScratchFolder folder;
  WriteBytes(folder / "largest.txt", Lines(32766, "NS60E R30N N"));
  const ConverterRun run = RunConverter({folder / "largest.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(WithoutProblemSummary(run.err), "");
  // Every row is compared, so a record lost or damaged close to the limit fails the test as well.
  EXPECT_EQ(run.out, Lines(32766, "NS60E\tR30N\t90.0\t60.0\t16.1\t25.7\tN\t\r"));
}

// No in.txt is created here: a converter that opened its input before judging the arguments would
// complain about the file with status 1 instead of naming the problem.
TEST(ConverterFailure, UsageErrorsExitWithStatusTwoBeforeReadingAnything) {
  // Several of the refused numbers, such as 0x10, inf, nan, 1e1 and +5, are ones that strtod
  // accepts, so a plain call to it would let them through. A number with something after it, as in
  // 2x, is refused whole and not read as 2.
  const struct {
    std::vector<std::string> arguments;
    std::string problem;
  } cases[] = {
      {{}, "no input file"},
      {{"--no-projection"}, "no input file"},
      {{"--bogus", "in.txt"}, "unknown option --bogus"},
      {{"--format", "docx", "in.txt"}, "unknown value 'docx' for --format"},
      {{"--precision", "double", "in.txt"}, "unknown value 'double' for --precision"},
      {{"--convention", "RHR", "in.txt"}, "unknown value 'RHR' for --convention"},
      {{"--decimal-separator", ",,", "in.txt"}, "unknown value ',,' for --decimal-separator"},
      {{"--decimal-separator", "", "in.txt"}, "empty value after --decimal-separator"},
      // A separator that means something else in a token or a saved line.
      {{"--decimal-separator", "5", "in.txt"}, "unknown value '5' for --decimal-separator"},
      {{"--decimal-separator", " ", "in.txt"}, "unknown value ' ' for --decimal-separator"},
      {{"--decimal-separator", "E", "in.txt"}, "unknown value 'E' for --decimal-separator"},
      {{"--decimal-separator", "-", "in.txt"}, "unknown value '-' for --decimal-separator"},
      {{"in.txt", "-o"}, "missing value after -o"},
      {{"in.txt", "other.txt"}, "several input files need --output-dir or --check"},
      {{"--check", "-o", "x.txt", "in.txt", "other.txt"}, "-o takes one input; several inputs are written with --output-dir"},
      {{"--check", "--plot", "x.svg", "in.txt", "other.txt"}, "--plot takes one input"},
      {{"--output-dir", "out", "-o", "x.csv", "in.txt"}, "-o and --output-dir cannot be used together"},
      {{"--output-dir", "out", "--plot", "net.svg", "in.txt"}, "--plot takes one input, without --output-dir"},
      {{"--output-dir", "out", "--stress", "-", "in.txt"}, "--stress takes one input, without --output-dir"},
      {{"--output-dir", "out", "in.txt", "-"}, "standard input (-) has no name to write under --output-dir"},
      {{"--output-dir", "", "in.txt"}, "empty value after --output-dir"},
      {{"--output-dir", "out", "-j", "0", "in.txt"}, "unknown value '0' for -j"},
      {{"--output-dir", "out", "-j", "2x", "in.txt"}, "unknown value '2x' for -j"},
      {{"--output-dir", "out", "in.txt", "-j"}, "missing value after -j"},
      // Numbers are decimal, and nothing else.
      {{"--misfit-limit", "0x10", "in.txt"}, "unknown value '0x10' for --misfit-limit"},
      {{"--misfit-limit", "inf", "in.txt"}, "unknown value 'inf' for --misfit-limit"},
      {{"--misfit-limit", "nan", "in.txt"}, "unknown value 'nan' for --misfit-limit"},
      {{"--misfit-limit", "1e1", "in.txt"}, "unknown value '1e1' for --misfit-limit"},
      {{"--misfit-limit", "10 degrees", "in.txt"}, "unknown value '10 degrees' for --misfit-limit"},
      {{"--misfit-limit", "+5", "in.txt"}, "unknown value '+5' for --misfit-limit"},
      {{"--misfit-limit", "1.2.3", "in.txt"}, "unknown value '1.2.3' for --misfit-limit"},
      {{"--seed", "0x10", "in.txt"}, "unknown value '0x10' for --seed"},
      {{"--bootstrap", "1e3", "in.txt"}, "unknown value '1e3' for --bootstrap"},
      {{"--bootstrap", "inf", "in.txt"}, "unknown value 'inf' for --bootstrap"},
      {{"--output-dir", "out", "-j", "0x10", "in.txt"}, "unknown value '0x10' for -j"},
      {{"--output-dir", "out", "-j", "nan", "in.txt"}, "unknown value 'nan' for -j"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    const ConverterRun run = RunConverter(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Only the first line is compared in full. The usage text comes after it, and the \n in the
    // next search makes sure that it starts a line of its own.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "kelvane-convert: " + c.problem);
    EXPECT_NE(run.err.find("\nusage: kelvane-convert"), std::string::npos);
  }
}

TEST(ConverterFailure, HelpAndVersionGoToStandardOutputAndDoNothingElse) {
  ScratchFolder folder;
  const struct {
    std::vector<std::string> arguments;
    std::string start;
  } cases[] = {
      {{"--help"}, "usage: kelvane-convert"},
      {{"in.txt", "-h"}, "usage: kelvane-convert"},
      {{"--version"}, "kelvane-convert " KELVANE_VERSION "\n"},
      {{"-o", folder / "out.txt", "--version", "in.txt"}, "kelvane-convert " KELVANE_VERSION "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    const ConverterRun run = RunConverter(c.arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(WithoutProblemSummary(run.err), "");
    // With position 0, rfind can match only at the very start, so this is a prefix test: the help
    // text may go on after it.
    EXPECT_EQ(run.out.rfind(c.start, 0), 0u) << run.out;
  }
  // The cases above look only at the start of the output; here the version line must be all of it.
  EXPECT_EQ(RunConverter({"--version"}).out, "kelvane-convert " KELVANE_VERSION "\n");
  // One case names an output before --version, and the folder still stays empty because nothing is
  // converted.
  EXPECT_TRUE(folder.Entries().empty());
  // Where a value stands, --version is that value: here the output's name.
  ExpectFailure(RunConverter({"-o", "--version", folder / "missing.txt"}), 1,
                "Cannot open the file " + folder / "missing.txt" + ": No such file or directory\n");
}

TEST(ConverterFailure, OutputThatCannotBeWrittenIsNamedWithTheReason) {
  ScratchFolder folder;
  // An existing folder, so that one case asks the converter to write a file over it.
  std::filesystem::create_directory(folder / "results");
  const struct {
    std::string output;
    std::string message;
  } cases[] = {
      {folder / "no-such-folder/out.txt",
       "Cannot write the file " + folder / "no-such-folder/out.txt" + ": No such file or directory\n"},
      {folder / "results", "Cannot write the file " + folder / "results" + ": Is a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    // The input is a fixture from the test data, so the refusal comes from the output and not from
    // loading.
    ExpectFailure(RunConverter({"-o", c.output, DataPath("notations/input.txt")}), 1, c.message);
    // Only the folder made above may remain: the missing parent folder is not created, and no
    // partial file lies beside the output. The next check looks inside results for the same
    // reason.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"results"}) << "a file was left behind";
    EXPECT_TRUE(std::filesystem::is_empty(folder / "results"));
  }
}

// An error that escapes a step, here the workbook's temporary folder that
// does not exist, is a message naming the file being written, never an abort.
TEST(ConverterFailure, AnErrorOfAnyKindIsAMessageNamingTheFile) {
  ScratchFolder folder;
  // TMPDIR is changed for the converter alone. RunConverter makes its capture folder from the
  // test's own environment, so the bad value cannot stop the test itself.
  const ConverterRun run = RunConverter({"-o", folder / "k.xlsx", DataPath("notations/input.txt")},
                                        {.environment = {"TMPDIR=/nonexistent"}});
  EXPECT_EQ(run.status, 1);
  // Only the start is compared, since the reason after the colon depends on the error that
  // escaped.
  EXPECT_EQ(run.err.rfind("Cannot write the file " + (folder / "k.xlsx") + ": ", 0), 0u) << run.err;
  EXPECT_TRUE(folder.Entries().empty());
}

TEST(ConverterFailure, FullDeviceIsReported) {
  // Each write to /dev/full fails with "no space left on device", which imitates a full disk
  // without filling one.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const std::string input = DataPath("notations/input.txt");
  ExpectFailure(RunConverter({"-o", "/dev/full", input}), 1,
                "Cannot write the file /dev/full: No space left on device\n");
  // With out set, the converter writes straight to the device and run.out stays empty, so the
  // status and the message are what can be checked. The message gives no reason here, unlike the
  // one for a named file.
  const ConverterRun toStandardOutput = RunConverter({input}, {.in = "/dev/null", .out = "/dev/full"});
  EXPECT_EQ(toStandardOutput.status, 1);
  EXPECT_EQ(toStandardOutput.err, "Cannot write the standard output\n");
}

}  // namespace
}  // namespace kelvane::testing
