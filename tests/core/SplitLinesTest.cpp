/*
 * Checks the path from a file's text to unread records: the text is cut into lines, each line into
 * plane, striae, sense and remark, and the grid is numbered to match. Blank and comment lines
 * yield no record, so record numbers and line indexes drift apart and both are checked. The record
 * table and the grid are sized by the number of lines, not of records. A second load runs over the
 * same table and grid and must leave nothing behind from the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridTexts.h"
#include "presentation/ResultGrid.h"
#include "records/SplitLines.h"
#include "records/TextLines.h"
#include "records/TokenSpans.h"

namespace kelvane {
namespace {

using Lines = std::vector<std::string>;

// LF, CR and the pair CR LF each end one line, and they may be mixed within a text. An ending at
// the very end of the text adds no further empty line: "a\n" is one line, "a\n\n" is two.
TEST(SplitIntoLines, LineEndings) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    Lines lines;
  };
  // The s suffix keeps the characters after an embedded NUL in the test text; a plain literal
  // would stop there and the NUL rows would prove nothing.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR enclose an empty line
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"\n", {""}},
      {"\r\n", {""}},
      {"a\n\n", {"a", ""}},
      {"a\r\r", {"a", ""}},
      {"a\0b\nc"s, {"a"}},  // a NUL ends the text
      {"a\nb\0\nc\n"s, {"a", "b"}},
      {"\0abc"s, {}},
      {" \tx \t\n", {" \tx \t"}},  // lines are not trimmed here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(SplitIntoLines(c.text), c.lines);
  }
}

// Bytes from 0x80 up have to survive, although a signed char holds them as negative numbers that a
// plain comparison with the blank would count as control characters.
TEST(Trim, RemovesControlCharactersAndBlanksOnly) {
  using namespace std::string_literals;
  EXPECT_EQ(Trim(" \t\x01x y\r\x1f "), "x y");
  EXPECT_EQ(Trim("\xA0x\xFF"), "\xA0x\xFF");
  EXPECT_EQ(Trim("\0x\0"s), "x");
  EXPECT_EQ(Trim(" \t "), "");
}

// The table and grid stay together so that a second load can be run over the leftovers of the
// first.
struct Split {
  RecordTable records;
  ResultGrid grid;
  int count = 0;
};

// Splits into `split` as a load does, over whatever an earlier load left there.
void SplitInto(Split& split, const Lines& lines) {
  split.count = SplitLines(lines, split.records);
  // Takes the number of lines first and the number of records second: the lines set the height of
  // the grid, the records how many rows get a number.
  split.grid.NumberRecordRows(static_cast<int>(lines.size()), split.count);
}

Split SplitOf(const Lines& lines) {
  Split split;
  SplitInto(split, lines);
  return split;
}

TEST(SplitLines, CutsTokensAndRemark) {
  struct Case {
    const char* line;
    const char* plane;
    const char* striae;
    const char* sense;
    const char* remark;
  };
  // Only spaces separate; a tab stays inside its piece. With fewer than three pieces the last goes
  // to the sense, so "t1 t2" has no striae. A space before the '#' matters for a lone piece: "t1
  // #r" gives a plane, "t1#r" a sense. Anything after the second piece belongs to the sense, inner
  // spaces included.
  const Case cases[] = {
      {"NS60E 30/40 N", "NS60E", "30/40", "N", ""},
      {"  NS60E   30/40    N  ", "NS60E", "30/40", "N", ""},
      {"t1 t2 t3 t4  t5", "t1", "t2", "t3 t4  t5", ""},
      {"t1 t2", "t1", "", "t2", ""},
      {"t1", "", "", "t1", ""},
      {"t1 #r", "t1", "", "", "#r"},
      {"t1   # r", "t1", "", "", "# r"},
      {"t1#r", "", "", "t1", "#r"},
      {"t1 t2 #r", "t1", "", "t2", "#r"},
      {"t1\tt2\tt3", "", "", "t1\tt2\tt3", ""},
      {"t1\tt2 t3", "t1\tt2", "", "t3", ""},
      {"NS60E\t R30N\tN", "NS60E", "", "R30N\tN", ""},
      {"NS60E R30N N #  site 3 # again  ", "NS60E", "R30N", "N", "#  site 3 # again"},
      {"NS60E R30N N#x", "NS60E", "R30N", "N", "#x"},
      {"\xE9t1 t2 t3\xA0", "\xE9t1", "t2", "t3\xA0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
    const Split split = SplitOf({c.line});
    ASSERT_EQ(split.count, 1);
    const Tdata& record = split.records[1];
    EXPECT_EQ(record.PlaneText, c.plane);
    EXPECT_EQ(record.StriaeText, c.striae);
    EXPECT_EQ(record.Sense, c.sense);
    EXPECT_EQ(record.Remark, c.remark);
    // Splitting only cuts text, so both flags stay false until a conversion sets them.
    EXPECT_FALSE(record.PlaneValid);
    EXPECT_FALSE(record.StriaeValid);
  }
}

TEST(SplitLines, SkipsBlankAndCommentLines) {
  const Split split = SplitOf({"", " \t ", "# comment", "   # indented comment", "\t#x"});
  EXPECT_EQ(split.count, 0);
  // Five lines give six entries, the unused entry 0 included, even when none of them is a record.
  EXPECT_EQ(split.records.size(), 6u);
  EXPECT_EQ(split.grid.RowCount(), 6);
  for (int row = 1; row < 6; ++row) EXPECT_EQ(split.grid.Cell(0, row), "") << row;
}

TEST(SplitLines, NumbersRecordsWithoutGapsAndKeepsLineIndexes) {
  const Split split = SplitOf({"# header", "NS60E R30N N", "", "EW30N R30E N", "# end"});
  ASSERT_EQ(split.count, 2);
  // Line indexes count from 0 and record numbers from 1, so the first record, on the second line,
  // has index 1.
  EXPECT_EQ(split.records[1].LineIndex, 1);
  EXPECT_EQ(split.records[2].LineIndex, 3);
  EXPECT_EQ(split.records[2].PlaneText, "EW30N");
  EXPECT_EQ(split.grid.RowCount(), 6);
  EXPECT_EQ(split.grid.Cell(0, 1), "1");
  EXPECT_EQ(split.grid.Cell(0, 2), "2");
  EXPECT_EQ(split.grid.Cell(0, 3), "");
  EXPECT_EQ(split.grid.Cell(1, 0), "Fault Plane");
}

TEST(SplitLines, EmptyFileLeavesOnlyTheHeaderRow) {
  const Split split = SplitOf({});
  EXPECT_EQ(split.count, 0);
  EXPECT_EQ(split.records.size(), 1u);
  EXPECT_EQ(split.grid.RowCount(), 1);
}

TEST(SplitLines, BlanksEveryRowPastTheLastRecord) {
  // The grid of an earlier load: numbered rows full of texts.
  Split split = SplitOf({"a b c", "d e f", "g h i", "j k l", "m n o"});
  for (int row = 1; row <= 5; ++row)
    for (int column = 1; column < ResultGrid::ColumnCount; ++column) split.grid.SetCell(column, row, "old");
  // A leftover in an entry that the next load does not fill; it must be gone afterwards.
  split.records[3].Remark = "old";

  SplitInto(split, {"# c", "p q r", "", "# d"});
  ASSERT_EQ(split.count, 1);
  ASSERT_EQ(split.grid.RowCount(), 5);
  EXPECT_EQ(split.grid.Cell(0, 1), "1");
  // Nine empty texts cover column 0 too, so the old row number must disappear along with the data.
  for (int row = 2; row <= 4; ++row) EXPECT_EQ(RowTexts(split.grid, row), Row(9)) << row;
  ASSERT_EQ(split.records.size(), 5u);
  EXPECT_EQ(split.records[3].Remark, "");
  EXPECT_EQ(split.records[1].LineIndex, 1);
}

// The line is 90,005 characters long, so its '#' lies beyond what 16 bits can count. The remark is
// one longer than its run of 'r' because it keeps the '#'.
TEST(SplitLines, LongLinesAreCutWhereverTheirSpacesAndHashLie) {
  const std::string plane(40000, 'P');
  const std::string line = plane + " " + std::string(30000, 'S') + " N #" + std::string(20000, 'r');
  const Split split = SplitOf({line});
  ASSERT_EQ(split.count, 1);
  EXPECT_EQ(split.records[1].PlaneText, plane);
  EXPECT_EQ(split.records[1].StriaeText.size(), 30000u);
  EXPECT_EQ(split.records[1].Sense, "N");
  EXPECT_EQ(split.records[1].Remark.size(), 20001u);
}

// 32766 lines and the header row make 32767 rows, the largest signed 16-bit number. The comment on
// the first line leaves 32765 records, so the last grid row stays without a number.
TEST(SplitLines, LargestFileFitsTheRecordFields) {
  Lines lines(32766, "NS60E R30N N");
  lines[0] = "# header";
  const Split split = SplitOf(lines);
  EXPECT_EQ(split.count, 32765);
  EXPECT_EQ(split.grid.RowCount(), 32767);
  EXPECT_EQ(split.records[32765].LineIndex, 32765);
  EXPECT_EQ(split.grid.Cell(0, 32765), "32765");
  EXPECT_EQ(split.grid.Cell(0, 32766), "");
}

// What the source view colours: the splitter's own pieces, by role.
TEST(TokenSpans, ThePiecesOfALineByRole) {
  struct Case {
    const char* line;
    std::vector<TokenSpan> spans;
  };
  using R = TokenRole;
  // Offsets refer to the untrimmed line and lengths exclude the blanks around a piece: "N extra"
  // starts at 14 and is 7 long. Empty pieces produce no span, and a line that is only a comment
  // has a role of its own.
  const Case cases[] = {
      {"  NS60E  R30N N extra # site 3 ", {{R::Plane, 2, 5}, {R::Striae, 9, 4}, {R::Sense, 14, 7}, {R::Remark, 22, 8}}},
      {"NS60E R30N#x", {{R::Plane, 0, 5}, {R::Sense, 6, 4}, {R::Remark, 10, 2}}},
      {"NS60E\tR30N\tN", {{R::Sense, 0, 12}}},
      {" \t# a comment ", {{R::Comment, 2, 11}}},
      {" \t ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<TokenSpan> spans = TokenSpans(c.line);
    // Fatal, because the loop indexes both lists by the same position.
    ASSERT_EQ(spans.size(), c.spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].role, c.spans[i].role);
      EXPECT_EQ(spans[i].offset, c.spans[i].offset);
      EXPECT_EQ(spans[i].length, c.spans[i].length);
    }
  }
}

}  // namespace
}  // namespace kelvane
