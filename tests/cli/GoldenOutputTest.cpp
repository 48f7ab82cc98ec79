// The converter end to end: each fixture under several option combinations,
// each way of naming the output, compared byte for byte with golden files
// whose values were worked out by hand from the notations' definitions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConverterRun.h"
#include "TemporaryFolder.h"

namespace kelvane::testing {
namespace {

// Runs the converter on stored fixtures and holds its exit status, standard error and output bytes
// against golden files. Tables of cases drive the first two tests: a case's options open the
// argument list, the input path closes it, and the run goes to ExpectConverted or, when the output
// is a file, to ExpectSameBytes directly. Both report a mismatch without ending the test, so one
// bad case does not hide the next. Describe builds the trace text that names a case; it puts a
// space before each argument so that the text can follow a file name directly.
std::string Describe(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) text += " " + argument;
  return text;
}

// Names the first line where `actual` leaves the golden file, which says
// more than two screens of bytes.
void ExpectSameBytes(const std::string& actual, const std::string& goldenName) {
  const std::string golden = ReadBytes(DataPath(goldenName));
  if (actual == golden) return;
  std::size_t line = 1, start = 0;
  for (std::size_t i = 0; i < std::min(actual.size(), golden.size()) && actual[i] == golden[i]; ++i) {
    if (golden[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  // Start is at most the length of the shorter text, so substr cannot throw for either one. On a
  // last line without a newline, find gives npos and the oversized count is cut to the rest of the
  // text.
  auto lineAt = [start](const std::string& text) { return text.substr(start, text.find('\n', start) - start); };
  ADD_FAILURE() << "differs from " << goldenName << " at line " << line << "\n  expected: " << lineAt(golden)
                << "\n  actual:   " << lineAt(actual);
}

// The problem summary is removed before the comparison, so fixtures with bad records pass here
// too: they must still exit with 0 and say nothing else.
void ExpectConverted(const ConverterRun& run, const std::string& goldenName) {
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(WithoutProblemSummary(run.err), "");
  ExpectSameBytes(run.out, goldenName);
}

// Both names are relative to the test data folder; DataPath completes them when the case runs.
struct GoldenCase {
  std::string input;
  std::vector<std::string> options;
  std::string golden;
};

TEST(GoldenOutput, EachFixtureUnderEachOptionCombination) {
  // Some cases share a golden file on purpose. The LF, CR and CRLF inputs must give one and the
  // same table, the default decimal separator must equal an explicit ".", and an empty input gives
  // the same bytes in both formats.
  const GoldenCase cases[] = {
      {"notations/input.txt", {}, "notations/table-float-dd.txt"},
      {"notations/input.txt", {"--precision", "int"}, "notations/table-int-dd.txt"},
      {"notations/input.txt", {"--convention", "rhr"}, "notations/table-float-rhr.txt"},
      {"notations/input.txt", {"--convention", "lhr", "--precision", "float"}, "notations/table-float-lhr.txt"},
      {"notations/input.txt", {"--no-projection"}, "notations/table-noproj.txt"},
      {"notations/input.txt", {"--format", "mvx"}, "notations/mvx-float-dd.mvx"},
      {"notations/input.txt", {"--format", "mvx", "--precision", "int", "--convention", "rhr"},
       "notations/mvx-int-rhr.mvx"},
      {"notations/input.txt",
       {"--format", "mvx", "--precision", "int", "--convention", "lhr", "--no-projection"},
       "notations/mvx-int-lhr-noproj.mvx"},
      {"bad-records/input.txt", {}, "bad-records/table-float-dd.txt"},
      {"bad-records/input.txt", {"--format", "mvx"}, "bad-records/mvx-float-dd.mvx"},
      {"bad-records/input.txt", {"--precision", "int", "--no-projection"}, "bad-records/table-int-noproj.txt"},
      {"line-endings/input-lf.txt", {}, "line-endings/table-float-dd.txt"},
      {"line-endings/input-cr.txt", {}, "line-endings/table-float-dd.txt"},
      {"line-endings/input-crlf.txt", {}, "line-endings/table-float-dd.txt"},
      {"line-endings/input-mixed.txt", {}, "line-endings/table-mixed.txt"},
      {"decimal-comma/input.txt", {}, "decimal-comma/table-point.txt"},
      {"decimal-comma/input.txt", {"--decimal-separator", "."}, "decimal-comma/table-point.txt"},
      {"decimal-comma/input.txt", {"--decimal-separator", ","}, "decimal-comma/table-comma.txt"},
      {"decimal-comma/input.txt", {"--decimal-separator", ",", "--format", "mvx"}, "decimal-comma/mvx-comma.mvx"},
      {"empty/input.txt", {}, "empty/table-float-dd.txt"},
      {"empty/input.txt", {"--format", "mvx"}, "empty/table-float-dd.txt"},
      {"comments-only/input.txt", {}, "comments-only/table-float-dd.txt"},
      {"comments-only/input.txt", {"--format", "mvx"}, "comments-only/mvx-float-dd.mvx"},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.input + Describe(c.options));
    std::vector<std::string> arguments = c.options;
    arguments.push_back(DataPath(c.input));
    ExpectConverted(RunConverter(arguments), c.golden);
  }
}

// The options leave out -o, which the test adds itself because the folder differs for each case.
struct OutputFileCase {
  std::vector<std::string> options;
  std::string outputName;
  std::string golden;
};

TEST(GoldenOutput, OutputFileFormatFollowsOptionElseExtension) {
  // The names probe how the extension is found: in any case, as the whole name (".mvx"), and only
  // at the end, so "out.mvx.txt" is a table. The two cases with --format show it overruling the
  // extension in both directions.
  const OutputFileCase cases[] = {
      {{}, "out.mvx", "notations/mvx-float-dd.mvx"},
      {{}, "RESULT.Mvx", "notations/mvx-float-dd.mvx"},
      {{}, ".mvx", "notations/mvx-float-dd.mvx"},
      {{}, "out.txt", "notations/table-float-dd.txt"},
      {{}, "out.mvx.txt", "notations/table-float-dd.txt"},
      {{}, "out", "notations/table-float-dd.txt"},
      {{"--format", "table"}, "out.mvx", "notations/table-float-dd.txt"},
      {{"--format", "mvx"}, "out.txt", "notations/mvx-float-dd.mvx"},
      {{"--precision", "int", "--convention", "rhr"}, "out.MVX", "notations/mvx-int-rhr.mvx"},
  };
  for (const OutputFileCase& c : cases) {
    SCOPED_TRACE(c.outputName + Describe(c.options));
    // A fresh folder for each case lets the check of Names below expect the output file and
    // nothing else.
    TemporaryFolder folder;
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"-o", folder / c.outputName, DataPath("notations/input.txt")});
    const ConverterRun run = RunConverter(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(WithoutProblemSummary(run.err), "");
    ExpectSameBytes(ReadBytes(folder / c.outputName), c.golden);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{c.outputName}) << "a temporary file was left behind";
  }
}

TEST(GoldenOutput, ExistingOutputFileIsReplacedWhole) {
  TemporaryFolder folder;
  // The old content is long so that a write over it without truncation would leave a tail of x
  // after a shorter table.
  WriteBytes(folder / "out.txt", std::string(100000, 'x'));
  const ConverterRun run = RunConverter({"-o", folder / "out.txt", DataPath("line-endings/input-lf.txt")});
  EXPECT_EQ(run.status, 0);
  ExpectSameBytes(ReadBytes(folder / "out.txt"), "line-endings/table-float-dd.txt");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.txt"});
}

}  // namespace
}  // namespace kelvane::testing
