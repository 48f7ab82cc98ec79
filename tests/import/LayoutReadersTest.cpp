// Each layout's reader on small fixtures written by hand to its rules, good
// rows and bad: the field book it writes (one line per line of the file)
// and the problems of the imported document, at the file's lines and
// columns, against golden files in tests/data/import/expected.

#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "import/ForeignInput.h"

namespace kelvane {
namespace {

const std::string Data = IMPORT_DATA;

// The summary, then each problem as --check lists it, with its column in the field book's text.
std::string Listed(const OpenedInput& opened, const FaultDocument& document) {
  std::string text = opened.Summary() + "\n";
  for (const Problem& p : document.Problems().All())
    text += std::to_string(p.line) + ":" + std::to_string(p.column) + " (text " + std::to_string(p.TextColumn()) +
            "): " + std::string(SeverityName(p.severity)) + ": " + p.message + " [" + std::string(p.code) + "]\n";
  return text;
}

TEST(LayoutReaders, WriteTheFieldBookAndNameEveryRowTheyCannotRead) {
  const char* fixtures[] = {"site.fpl",      "blanks.fpl",  "site.rgf",  "strike.rgf",     "domains.sat",
                            "spacetime.sat", "valley.slk",  "focal.sdr", "faults.mvx",     "semicolons.csv",
                            "commas.csv",    "rakes.csv",   "sheets.xlsx"};
  for (const std::string fixture : fixtures) {
    SCOPED_TRACE(fixture);
    FaultDocument document;
    const OpenedInput opened = OpenInput(document, Data + "/" + fixture, fixture, {}, Options{});
    ASSERT_TRUE(opened.outcome.Loaded()) << opened.outcome.message;
    EXPECT_EQ(document.LoadedText(), TemporaryFolder::Read(Data + "/expected/" + fixture + ".txt"));
    EXPECT_EQ(Listed(opened, document), TemporaryFolder::Read(Data + "/expected/" + fixture + ".problems"));
  }
}

// The field book's trend/plunge numbers take the separator the conversion reads them with.
TEST(LayoutReaders, TrendAndPlungeTakeTheUsersDecimalSeparator) {
  Options comma;
  comma.decimalSeparator = ',';
  comma.projectStriae = false;
  FaultDocument document;
  ASSERT_TRUE(OpenInput(document, Data + "/blanks.fpl", "blanks.fpl", {}, comma).outcome.Loaded());
  EXPECT_EQ(document.LoadedText(), "N30E60SE 130/58 R # line 1\nN0E80SE 1,75/9,85 N # line 2: quality 4; a comment\n");
  EXPECT_FLOAT_EQ(document.Records()[2].StriaeTrend, 1.75f);
}

// An edited line is the field book's own: its problems stand in its text,
// and an import's problem on it goes with the edit.
TEST(LayoutReaders, EditedLinesLoseTheirPlaceInTheFile) {
  FaultDocument document;
  const OpenedInput opened = OpenInput(document, Data + "/valley.slk", "valley.slk", {}, Options{});
  ASSERT_TRUE(opened.outcome.Loaded());
  ASSERT_EQ(document.Problems().All().size(), 1u);
  std::string text = document.LoadedText();
  text.replace(text.find("# 60 abc 10"), 11, "N30E60SE 130/58 X");
  ASSERT_TRUE(document.LoadText(text, "valley.slk", Options{}, {}, document.Origin()).Loaded());
  const auto& problems = document.Problems().All();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].code, "sense-not-accepted");
  EXPECT_EQ(problems[0].line, 4);
  EXPECT_EQ(problems[0].column, 17);  // in the field book's own line
  EXPECT_EQ(problems[0].TextColumn(), 17);
}

}  // namespace
}  // namespace kelvane
