/*
 * Loads small files through the document and checks what a window would show: grid, fault count,
 * file name and progress positions. A load reads lines, turns them into records, converts these
 * and fills the grid; redisplaying formats the stored numbers again without converting. Refused
 * loads are checked by taking a snapshot before and comparing it afterwards. The fixture keeps one
 * document for all loads of a test, so leftovers of an earlier file would show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridTexts.h"
#include "TemporaryFolder.h"
#include "presentation/OutputFormats.h"
#include "document/FaultDocument.h"

namespace kelvane {
namespace {

// Everything a refused load must leave as it was.
struct DocumentState {
  // The loaded lines are not part of the state, because a file refused for its length does replace
  // them.
  std::vector<Row> rows;
  int faultCount;
  std::vector<std::string> planes;
  std::string fileName, faultCountText;
  // The defaulted comparison covers every member, so a field added here is compared as soon as
  // StateOf fills it.
  bool operator==(const DocumentState&) const = default;
};

DocumentState StateOf(const FaultDocument& document) {
  DocumentState state{{}, document.FaultCount(), {}, document.LoadedFileName(), document.FaultCountText()};
  for (int row = 0; row < document.Grid().RowCount(); ++row) state.rows.push_back(RowTexts(document.Grid(), row));
  // The plane texts are enough to tell whether the table of records was exchanged.
  for (const Tdata& record : document.Records()) state.planes.push_back(record.PlaneText);
  return state;
}

std::string LinesOf(int count, const std::string& line) {
  std::string text;
  // Lines end in CR LF here, while most files in these tests use a bare LF.
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

class FaultDocumentLoad : public testing::Test {
 protected:
  // Loads and records the progress positions shown.
  LoadOutcome Load(const std::string& path, const Options& options = {}) {
    // Cleared first, so that the positions belong to this load alone.
    progress_.clear();
    return document_.Load(path, options, [this](int position) { progress_.push_back(position); });
  }
  // A first, completed load whose state a refused load must keep.
  void LoadFirstFile() {
    // Its wrong sense and its misfit leave notes, so the snapshot also covers remarks written by
    // the conversion.
    ASSERT_TRUE(Load(folder_.Write("first.txt", "NS60E R30N N #one\nEW30N 30/40 X\n# end\n")).Loaded());
  }

  TemporaryFolder folder_;
  FaultDocument document_;
  std::vector<int> progress_;
};

TEST_F(FaultDocumentLoad, RunsTheStagesInOrder) {
  const LoadOutcome outcome = Load(folder_.Write("site.txt", "# site\nNS30E R30N N #one\nNS60E 30/40 X\n\n"));
  ASSERT_TRUE(outcome.Loaded());
  EXPECT_EQ(outcome.message, "");
  // The closing 0 resets the progress display after the four stages.
  EXPECT_EQ(progress_, (std::vector<int>{1, 2, 3, 4, 0}));
  EXPECT_EQ(document_.FaultCount(), 2);
  EXPECT_EQ(document_.FaultCountText(), "Number of Fault = 2");
  EXPECT_EQ(document_.LoadedFileName(), "site.txt");
  EXPECT_TRUE(document_.LoadedLines().empty());
  const ResultGrid& grid = document_.Grid();
  // The grid has a heading row and one row for each line of the file, four here. Faults fill it
  // from row 1 without gaps for comments, so the spare rows end up blank at the bottom.
  ASSERT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(RowTexts(grid, 1), (Row{"1", "NS30E", "R30N", "90.0", "30.0", "26.6", "14.5", "N", "#one"}));
  // The file gives no remark, so the text ends with the space of the last note.
  EXPECT_EQ(RowTexts(grid, 2),
            (Row{"2", "NS60E", "30/40", "90.0", "60.0", "29.4", "40.4", "X", "Misfit=0.6 ! Error in sense "}));
  EXPECT_EQ(RowTexts(grid, 3), Row(9));
  EXPECT_EQ(RowTexts(grid, 4), Row(9));
}

TEST_F(FaultDocumentLoad, OptionsApplyToTheLoad) {
  Options options;
  options.precision = Precision::Integer;
  options.convention = OrientationConvention::RightHandRule;
  options.projectStriae = false;
  ASSERT_TRUE(Load(folder_.Write("site.txt", "NS60E 30/40 N\nH AN30E N\n"), options).Loaded());
  const ResultGrid& grid = document_.Grid();
  // The dip direction 90 is shown as 180 under this convention, and the misfit of 0.59 as 1.
  EXPECT_EQ(RowTexts(grid, 1), (Row{"1", "NS60E", "30/40", "180", "60", "30", "40", "N", "Misfit=1 "}));
  // A horizontal plane's azimuth is derived at load time and shifted again when shown.
  EXPECT_EQ(RowTexts(grid, 2), (Row{"2", "H", "AN30E", "210", "0", "30", "0", "N", ""}));

  // The misfit note keeps the precision of the load.
  document_.Redisplay(Options{});
  // The striae stay at 30/40 although the default options project them: projection belongs to the
  // load, and a redisplay changes only how stored numbers are written.
  EXPECT_EQ(RowTexts(grid, 1), (Row{"1", "NS60E", "30/40", "90.0", "60.0", "30.0", "40.0", "N", "Misfit=1 "}));
  // The load stored 30 + 90 = 120, which the first display shifted to 210. The default convention
  // shows the stored 120 as it is.
  EXPECT_EQ(RowTexts(grid, 2), (Row{"2", "H", "AN30E", "120.0", "0.0", "30.0", "0.0", "N", ""}));
}

TEST_F(FaultDocumentLoad, CannotOpenChangesNothing) {
  LoadFirstFile();
  const DocumentState before = StateOf(document_);
  std::filesystem::create_directory(folder_ / "a folder");
  const std::pair<std::string, std::string> cases[] = {{"missing.txt", "No such file or directory"},
                                                      {"a folder", "Is a directory"}};
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    const LoadOutcome outcome = Load(folder_ / name);
    EXPECT_EQ(outcome.kind, LoadOutcome::Kind::CannotOpen);
    // The message names the file without its folder.
    EXPECT_EQ(outcome.message, "Cannot open the file " + name + ": " + reason);
    EXPECT_EQ(progress_, (std::vector<int>{1, 0}));
    EXPECT_TRUE(StateOf(document_) == before);
    EXPECT_TRUE(document_.LoadedLines().empty());
  }
}

TEST_F(FaultDocumentLoad, AcceptsTheLargestFile) {
  // With the comment this makes 32766 lines, the most a load accepts. The grid then has 32767
  // rows, its heading included.
  const std::string text = "# largest\r\n" + LinesOf(32765, "NS30E R30N N");
  ASSERT_TRUE(Load(folder_.Write("largest.txt", text)).Loaded());
  EXPECT_EQ(document_.FaultCount(), 32765);
  EXPECT_EQ(document_.Grid().RowCount(), 32767);
  EXPECT_EQ(document_.Grid().Cell(0, 32765), "32765");
  EXPECT_EQ(document_.Grid().Cell(5, 32765), "26.6");
  EXPECT_EQ(document_.Records()[32765].LineIndex, 32765);
}

TEST_F(FaultDocumentLoad, RefusesOneLineMoreAndKeepsThePreviousLoad) {
  LoadFirstFile();
  const DocumentState before = StateOf(document_);
  // Blank lines count too.
  const LoadOutcome outcome = Load(folder_.Write("long.txt", "NS60E R30N N\n" + LinesOf(32766, "")));
  EXPECT_EQ(outcome.kind, LoadOutcome::Kind::TooManyLines);
  EXPECT_EQ(outcome.message, "The data file contains too many data.");
  // The load stops in its first stage, and no closing 0 is shown, unlike for a file that cannot be
  // opened.
  EXPECT_EQ(progress_, (std::vector<int>{1}));
  EXPECT_TRUE(StateOf(document_) == before);
  // All 32767 lines of the refused file stay readable, while grid, records and file name still
  // belong to the load before.
  ASSERT_EQ(document_.LoadedLines().size(), 32767u);
  EXPECT_EQ(document_.LoadedLines()[0], "NS60E R30N N");

  // The next load replaces the refused file's lines and empties them.
  ASSERT_TRUE(Load(folder_.Write("short.txt", "NS60E R30N N\n")).Loaded());
  EXPECT_TRUE(document_.LoadedLines().empty());
  EXPECT_EQ(document_.FaultCount(), 1);
}

TEST_F(FaultDocumentLoad, NothingOfAnEarlierFileSurvives) {
  ASSERT_TRUE(Load(folder_.Write("big.txt", LinesOf(6, "NS60E R30N N #old"))).Loaded());
  ASSERT_TRUE(Load(folder_.Write("small.txt", "# c\nEW30N R30E N\n\n# d\n")).Loaded());
  EXPECT_EQ(document_.FaultCount(), 1);
  // Four lines and the unused element 0: the table is sized by lines, not by faults.
  EXPECT_EQ(document_.Records().size(), 5u);
  const ResultGrid& grid = document_.Grid();
  ASSERT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.Cell(1, 1), "EW30N");
  for (int row = 2; row < grid.RowCount(); ++row) EXPECT_EQ(RowTexts(grid, row), Row(9)) << row;
}

// Work off the window's thread may still read the table of the last load
// while the next one runs: the next load leaves that table as it was.
TEST_F(FaultDocumentLoad, ASharedTableIsReplacedNotChanged) {
  LoadFirstFile();
  // Holding this pointer keeps the old table alive. A load must therefore build a new table and
  // exchange the pointer, since writing into the shared one would change data under a reader.
  const std::shared_ptr<const RecordTable> shared = document_.SharedRecords();
  ASSERT_TRUE(Load(folder_.Write("second.txt", "EW30N R30E N\n")).Loaded());
  EXPECT_EQ(shared->size(), 4u);
  EXPECT_EQ((*shared)[1].PlaneText, "NS60E");
  EXPECT_EQ((*shared)[2].StriaeText, "30/40");
  EXPECT_EQ(document_.Records()[1].PlaneText, "EW30N");
  EXPECT_EQ(document_.SharedRecords()->size(), 2u);
}

TEST_F(FaultDocumentLoad, EmptyFileAndCommentsOnly) {
  LoadFirstFile();
  ASSERT_TRUE(Load(folder_.Write("comments.txt", "# a\n\n# b\n")).Loaded());
  EXPECT_EQ(document_.FaultCount(), 0);
  EXPECT_EQ(document_.FaultCountText(), "Number of Fault = 0");
  EXPECT_EQ(document_.Grid().RowCount(), 4);
  // Rows without a fault get no number either.
  EXPECT_EQ(document_.Grid().Cell(0, 1), "");
  EXPECT_EQ(document_.Grid().Cell(8, 1), "");

  ASSERT_TRUE(Load(folder_.Write("empty.txt", "")).Loaded());
  EXPECT_EQ(document_.FaultCount(), 0);
  // Only the heading row is left.
  EXPECT_EQ(document_.Grid().RowCount(), 1);
  EXPECT_EQ(document_.LoadedFileName(), "empty.txt");
}

TEST_F(FaultDocumentLoad, BadTrendPlungeDoesNotEndTheLoad) {
  ASSERT_TRUE(Load(folder_.Write("typo.txt", "NS60E 3O/40 N #typo\nNS30E R30N N\n")).Loaded());
  const ResultGrid& grid = document_.Grid();
  // The letter O makes the striae unreadable, so their two cells show "?" while the plane keeps
  // its numbers. The remark gets no note.
  EXPECT_EQ(RowTexts(grid, 1), (Row{"1", "NS60E", "3O/40", "90.0", "60.0", "?", "?", "N", "#typo"}));
  EXPECT_EQ(RowTexts(grid, 2), (Row{"2", "NS30E", "R30N", "90.0", "30.0", "26.6", "14.5", "N", ""}));
}

TEST_F(FaultDocumentLoad, SavedGridFollowsTheDisplayOptions) {
  ASSERT_TRUE(Load(folder_.Write("site.txt", "N30E60S R30N N #a\nXX R30N S\n")).Loaded());
  Options strikeAsInteger;
  strikeAsInteger.precision = Precision::Integer;
  strikeAsInteger.convention = OrientationConvention::RightHandRule;
  document_.Redisplay(strikeAsInteger);
  // The plane 120/60 is shown as 210, and a rake of 30 on it gives 46/26 in whole degrees. The
  // unreadable second record keeps its line, with "?" for each number.
  EXPECT_EQ(FormatGrid(document_.Grid(), OutputFormat::FaultSlipData), "210  60  46  26  N\r\n?  ?  ?  ?  S\r\n");
  // The text table adds the original texts and the remark but leaves out the fault number. An
  // empty remark still has its tab.
  EXPECT_EQ(FormatGrid(document_.Grid(), OutputFormat::TextTable),
            "N30E60S\tR30N\t210\t60\t46\t26\tN\t#a\r\nXX\tR30N\t?\t?\t?\t?\tS\t\r\n");
}

TEST(FaultDocument, StartsWithTheStartUpGrid) {
  const FaultDocument document;
  EXPECT_EQ(document.FaultCount(), 0);
  EXPECT_EQ(document.Records().size(), 20u);
  EXPECT_EQ(document.Grid().RowCount(), 21);
  EXPECT_EQ(document.Grid().Cell(0, 20), "20");
  // No number follows until a file has been loaded; a loaded file without faults shows 0 instead.
  EXPECT_EQ(document.FaultCountText(), "Number of Fault = ");
  EXPECT_EQ(document.LoadedFileName(), "");
  EXPECT_TRUE(document.LoadedLines().empty());
}

}  // namespace
}  // namespace kelvane
