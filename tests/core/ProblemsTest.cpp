// The problem list of a load: where each problem stands (line and column
// whatever the line ends), what each warning and note class says, the
// problems of a record by its number, and a load from memory that gives
// what the same bytes give from a file.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GridTexts.h"
#include "MixedInput.h"
#include "TemporaryFolder.h"
#include "document/FaultDocument.h"

namespace kelvane {
namespace {

// One problem without its record number. The message is a string of its own because the list
// ProblemsOf returns outlives the document it was taken from.
struct Expected {
  int line, column, length;
  Severity severity;
  std::string_view code;
  std::string message;
  bool operator==(const Expected&) const = default;
};

// GoogleTest prints a failed comparison through this operator, so a mismatch shows position and
// message instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Expected& e) {
  return out << e.line << ":" << e.column << "+" << e.length << " " << SeverityName(e.severity) << " " << e.code
             << " '" << e.message << "'";
}

std::vector<Expected> ProblemsOf(std::string_view text, const Options& options = {}) {
  FaultDocument document;
  // EXPECT, not ASSERT: the ASSERT macros return without a value and so do not compile in a
  // function that returns a vector.
  EXPECT_TRUE(document.LoadText(text, "book.txt", options).Loaded());
  std::vector<Expected> found;
  for (const Problem& p : document.Problems().All())
    found.push_back({p.line, p.column, p.length, p.severity, p.code, p.message});
  return found;
}

TEST(Problems, LinesAndColumnsWhateverTheLineEnds) {
  const std::string lines[] = {"# a comment", "", "  NS6OE R30N N", "", "NS60E R30N  X # remark"};
  const std::vector<Expected> expected = {
      {3, 5, 2, Severity::Error, ReadCode::PlaneNotANumber, "dip '6O' is not a number"},
      {5, 13, 1, Severity::Error, ReadCode::SenseNotAccepted, "sense 'X' is not D, N, R or S"}};
  for (const char* end : {"\n", "\r\n", "\r", "mixed"}) {
    SCOPED_TRACE(end);
    std::string text;
    const char* mixed[] = {"\r\n", "\n", "\r", "\n\r\n"};  // an LF CR pair encloses an empty line
    for (std::size_t i = 0; i < std::size(lines); ++i) {
      if (std::string(end) == "mixed" && i == 1) continue;  // its place is taken by the LF CR pair
      text += lines[i] + (std::string(end) == "mixed" ? mixed[i % 4] : end);
    }
    if (std::string(end) == "mixed") text = "# a comment\n\r  NS6OE R30N N\r\n\rNS60E R30N  X # remark";
    EXPECT_EQ(ProblemsOf(text), expected);
  }
}

TEST(Problems, LinesThatDoNotHoldThreeTokens) {
  // The marked stretch runs from the first token to the last and leaves out the remark: "NS60E N"
  // is 7 characters long.
  EXPECT_EQ(ProblemsOf("NS60E N # two"),
            (std::vector<Expected>{{1, 1, 7, Severity::Error, ProblemCode::TooFewTokens,
                                    "this line holds 2 tokens; the sense is missing (a record needs a plane, striae and a sense)"}}));
  EXPECT_EQ(ProblemsOf("  NS60E #only"),
            (std::vector<Expected>{{1, 3, 5, Severity::Error, ProblemCode::TooFewTokens,
                                    "this line holds 1 token; the striae and the sense are missing (a record needs a plane, striae and a sense)"}}));
  // Without a blank the whole line is one token of 12 characters. The TAB message takes the place
  // of the one about too few tokens, as it names the real cause.
  EXPECT_EQ(ProblemsOf("NS60E\tR30N\tN"),
            (std::vector<Expected>{{1, 1, 12, Severity::Error, ProblemCode::TabSeparated,
                                    "tokens are separated by spaces; this line holds tab characters"}}));
  // The sense note the pass puts on such a line still has its reason.
  EXPECT_EQ(ProblemsOf("NS60E 30/40"),
            (std::vector<Expected>{{1, 1, 11, Severity::Error, ProblemCode::TooFewTokens,
                                    "this line holds 2 tokens; the sense is missing (a record needs a plane, striae and a sense)"},
                                   {1, 7, 5, Severity::Error, ReadCode::SenseNotAccepted,
                                    "sense '30/40' is not D, N, R or S"}}));
  // Here the blanks do give three tokens, and the first is "NS60E", a TAB and "30/40". It is read
  // as a plane that lacks its side letter, so the mark falls on its last character, column 11, and
  // the message adds the hint about the TAB.
  EXPECT_EQ(ProblemsOf("NS60E\t30/40 R30N N"),
            (std::vector<Expected>{{1, 11, 1, Severity::Error, ReadCode::PlaneSide,
                                    "the dip side E or W is missing after the dip (tokens are separated by spaces; "
                                    "this one holds a tab character)"}}));
}

// N90EV gives dip direction 360, north by another name: nothing to warn of.
TEST(Problems, VerticalPlaneStruckEastIsNoAzimuthProblem) {
  // N90EV gives 90 + 270 = 360, the very end of the range. These texts may have other problems;
  // just the azimuth warning must be absent.
  for (const char* text : {"N90EV AN0E D", "N90.0EV AN0E D", "N0WV AN0E D"})
    for (const Expected& problem : ProblemsOf(text)) EXPECT_NE(problem.code, ProblemCode::AzimuthOutOfRange) << text;
}

TEST(Problems, EachWarningAndNoteClass) {
  struct Case {
    const char* text;
    Expected problem;  // on the last line
  };
  const Case cases[] = {
      {"N30E30S 100/45 N",
       {1, 9, 6, Severity::Warning, ProblemCode::MisfitAboveLimit,
        "misfit 16.3° between the striae and the plane is above 10.0°"}},
      {"NS60E R10N N",
       {1, 12, 1, Severity::Warning, ProblemCode::SenseContradictsStriae,
        "sense N is dip slip, but the striae lie 10.0° from the strike"}},
      {"NS60E R80N S",
       {1, 12, 1, Severity::Warning, ProblemCode::SenseContradictsStriae,
        "sense S is strike slip, but the striae lie 10.0° from the dip line"}},
      {"NS60E R20S R",
       {1, 12, 1, Severity::Warning, ProblemCode::SenseContradictsStriae,
        "sense R is dip slip, but the striae lie 20.0° from the strike"}},
      {"NS60E R80N Normal",
       {1, 12, 6, Severity::Warning, ProblemCode::SenseByFirstLetter, "sense 'Normal' is read as N by its first letter"}},
      {"NS60E R80N N R extra",
       {1, 12, 9, Severity::Warning, ProblemCode::SenseByFirstLetter,
        "sense 'N R extra' is read as N by its first letter"}},
      {"H AN30E n", {1, 9, 1, Severity::Warning, ProblemCode::SenseByFirstLetter, "sense 'n' is read as N"}},
      {"NS120W R80N N",
       {1, 1, 6, Severity::Warning, ProblemCode::DipAbove90, "dip 120.0 is above 90; it is read as written"}},
      {"N99EV AN0E N",
       {1, 1, 5, Severity::Warning, ProblemCode::AzimuthOutOfRange,
        "strike 99 lies outside 0 to 90; the vertical plane is read as written, dip direction 369.0"}},
      {"N-5.5WV AN0E N",
       {1, 1, 7, Severity::Warning, ProblemCode::AzimuthOutOfRange,
        "strike -5.5 lies outside 0 to 90; the vertical plane is read as written, dip direction 95.5"}},
      {"H AN400E N",
       {1, 3, 6, Severity::Warning, ProblemCode::AzimuthOutOfRange,
        "trend 400.0 lies outside 0 to 360; it is kept as read"}},
      {"NS60E P-30N N",
       {1, 7, 5, Severity::Warning, ProblemCode::PlungeOutOfRange,
        "plunge -30.0 lies outside 0 to 90; it is kept as read"}},
      {"S30E60S R80N N",
       {1, 1, 1, Severity::Warning, ProblemCode::StrikeReadFromNorth,
        "a quadrant strike is read from north: S30E60S is read as N30E60S"}},
      {"N45W40NE 270/30 N",
       {1, 10, 6, Severity::Note, ProblemCode::ProjectedLineUpward,
        "the projected striae point upward (plunge -8.7); in the lower hemisphere the same line is 124.5/8.7"}},
      {"NS60E R80N N # one\n  NS60E  R80N N # two",
       {2, 3, 13, Severity::Note, ProblemCode::DuplicateRecord, "the same plane, striae and sense as line 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<Expected> found = ProblemsOf(c.text);
    // Looks for the one problem among those found, since a text can have several: the striae
    // 270/30 lie far off the plane N45W40NE, so that record gets a misfit warning besides its
    // note.
    EXPECT_NE(std::find(found.begin(), found.end(), c.problem), found.end()) << testing::PrintToString(found);
  }
}

TEST(Problems, GoodRecordsHaveNone) {
  // Striae slightly off the plane are no problem: 30/28.9 misses the plane EW30N by about 2°, well
  // under the default limit of 10°. The word after the # is a remark and is not compared with the
  // sense.
  EXPECT_TRUE(ProblemsOf("NS60E R80N N\nEW30N 30/28.9 N\nN30E60S AN100E R\nH AN30E R\nNS60E R20N D # dextral").empty());
}

// A plane of dip 0 written with a dip direction is judged as any other: its
// strike lies across that direction. The warning is the reason the fault
// formats leave the record out; a record they keep has none.
TEST(Problems, ASenseIsJudgedOnAPlaneOfDipZeroToo) {
  struct Case {
    const char* text;
    std::string message;  // of the one problem, or empty for none
  };
  // NS0E has dip direction 90, so its strike runs along 0 and 180. Striae at 0/0 lie on the strike
  // and contradict N; striae at 90/0 lie on the dip line and contradict D. At 30/0 and 150/0 they
  // are 30° from the strike, which contradicts neither kind of sense. For N30E0SE the trend 300 is
  // the dip line, so N fits.
  const Case cases[] = {
      {"NS0E 0/0 N", "sense N is dip slip, but the striae lie 0.0° from the strike"},
      {"N30E0SE 30/0 R", "sense R is dip slip, but the striae lie 0.0° from the strike"},
      {"NS0E 90/0 D", "sense D is strike slip, but the striae lie 0.0° from the dip line"},
      {"NS0E 30/0 S", ""},
      {"NS0E 150/0 N", ""},
      {"N30E0SE 300/0 N", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<Expected> found = ProblemsOf(c.text);
    if (c.message.empty()) {
      EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
      continue;
    }
    // Stops the test before found[0] is read from an empty list.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].code, ProblemCode::SenseContradictsStriae);
    EXPECT_EQ(found[0].message, c.message);
  }
  // Striae along the plane's normal, kept as measured: no angle from the strike, and no end named.
  Options asMeasured;
  // NS60E dips 60° towards 90, so 270/30 is its normal. Projection has to be off to keep these
  // striae as measured, and the limit of 180 silences the misfit warning, a misfit of 90° here, so
  // that the sense warning stands alone.
  asMeasured.projectStriae = false;
  asMeasured.misfitLimit = 180;
  EXPECT_EQ(ProblemsOf("NS60E 270/30 N", asMeasured),
            (std::vector<Expected>{{1, 14, 1, Severity::Warning, ProblemCode::SenseContradictsStriae,
                                    "sense N names no end of striae along the plane's normal"}}));
}

TEST(Problems, TheMisfitLimitIsAnOption) {
  Options options;
  // The misfit of this record is 16.3°, above the default of 10° but below 20°, so the warning
  // goes away.
  options.misfitLimit = 20;
  EXPECT_TRUE(ProblemsOf("N30E30S 100/45 N", options).empty());
  FaultDocument document;
  ASSERT_TRUE(document.LoadText("N30E30S 100/45 N", "book.txt", options).Loaded());
  options.misfitLimit = 15;
  // Judges the records already loaded against the new options, without another load. The limit of
  // 15° is now exceeded, and the message quotes it in place of the old one.
  document.FindProblemsAgain(options);
  ASSERT_EQ(document.Problems().All().size(), 1u);
  EXPECT_EQ(document.Problems().All()[0].message, "misfit 16.3° between the striae and the plane is above 15.0°");
}

TEST(Problems, OfARecordByItsNumber) {
  FaultDocument document;
  ASSERT_TRUE(document.LoadText("# head\nNS6OE R30N X\nNS60E R30N N\n\nNS60E R91N n\n", "book.txt", {}).Loaded());
  const ProblemList& problems = document.Problems();
  ASSERT_EQ(problems.OfRecord(1).size(), 2u);
  EXPECT_EQ(problems.OfRecord(1)[0].code, ReadCode::PlaneNotANumber);
  EXPECT_EQ(problems.OfRecord(1)[1].code, ReadCode::SenseNotAccepted);
  EXPECT_TRUE(problems.OfRecord(2).empty());
  ASSERT_EQ(problems.OfRecord(3).size(), 2u);
  EXPECT_EQ(problems.OfRecord(3)[0].recordNumber, 3);
  EXPECT_EQ(problems.OfRecord(3)[0].line, 5);
  // Records are numbered from 1. Asking for 0 or for a number past the last one gives an empty
  // list.
  EXPECT_TRUE(problems.OfRecord(0).empty());
  EXPECT_TRUE(problems.OfRecord(4).empty());
  EXPECT_EQ(problems.OnLine(5).size(), 2u);
  // Two errors each in records 1 and 3. Count adds up problems, while RecordsWith counts a record
  // once however many errors it has.
  EXPECT_EQ(problems.Count(Severity::Error), 4);
  EXPECT_EQ(problems.RecordsWith(Severity::Error), 2);
}

// Everything a load leaves for the window and the converter.
struct LoadResult {
  // Holds neither the file name nor the loaded bytes, so loads that came by different ways can be
  // compared as a whole.
  std::vector<Row> rows;
  std::vector<std::string> records;
  std::vector<Expected> problems;
  std::string countText;
  bool operator==(const LoadResult&) const = default;
};

LoadResult ResultOf(const FaultDocument& document) {
  LoadResult result;
  for (int row = 0; row < document.Grid().RowCount(); ++row) result.rows.push_back(RowTexts(document.Grid(), row));
  // Row 0 of the grid, the header, is taken along above, but the records start at index 1 and run
  // up to and including FaultCount.
  for (int i = 1; i <= document.FaultCount(); ++i) {
    const Tdata& r = document.Records()[static_cast<std::size_t>(i)];
    // The line index is part of the text, so two loads that read the same tokens but count lines
    // differently compare unequal.
    result.records.push_back(r.PlaneText + "|" + r.StriaeText + "|" + r.Sense + "|" + r.Remark + "|" +
                             std::to_string(r.LineIndex));
  }
  for (const Problem& p : document.Problems().All())
    result.problems.push_back({p.line, p.column, p.length, p.severity, p.code, p.message});
  result.countText = document.FaultCountText();
  return result;
}

TEST(Problems, ACountedListCountsTheErrorsAndWarnings) {
  // Errors, warnings and notes, some records with several, one with none;
  // then the large mixed file, whose random senses give every kind.
  const std::string books[] = {
      "# head\nNS6OE R30N X\nNS60E R30N N\nN30E30S 100/45 n\nNS60E R30N N\nN45W40NE 270/30 R\nNS60E 90/60\n",
      MakeMixedInput(MaximumLines)};
  for (const std::string& book : books) {
    // The same book goes through both modes; the full list is the measure for the one that keeps
    // counts only.
    FaultDocument full, counted(ProblemDetail::CountsOnly);
    ASSERT_TRUE(full.LoadText(book, "book.txt", {}).Loaded());
    ASSERT_TRUE(counted.LoadText(book, "book.txt", {}).Loaded());
    // Asking a counted list for its problems gives nothing, even for record 1 of the first book,
    // which has errors. Only the totals are available in this mode.
    EXPECT_TRUE(counted.Problems().All().empty());
    EXPECT_TRUE(counted.Problems().OfRecord(1).empty());
    // Makes sure the books do contain notes. The counts of notes themselves are not compared
    // between the two modes, just those of errors and warnings.
    EXPECT_GT(full.Problems().Count(Severity::Note), 0);
    for (const Severity severity : {Severity::Error, Severity::Warning}) {
      SCOPED_TRACE(SeverityName(severity));
      EXPECT_GT(full.Problems().RecordsWith(severity), 0);
      EXPECT_EQ(counted.Problems().Count(severity), full.Problems().Count(severity));
      EXPECT_EQ(counted.Problems().RecordsWith(severity), full.Problems().RecordsWith(severity));
    }
    // Leaving out the details must not change what the grid shows.
    EXPECT_EQ(ResultOf(counted).rows, ResultOf(full).rows);
  }
}

TEST(Problems, ALoadFromMemoryIsALoadFromTheFile) {
  TemporaryFolder folder;
  // Mixes CR LF, a lone CR and LF, with records that are good, faulty, separated by TABs and
  // followed by a remark beyond ASCII, so that any difference between the two ways of loading has
  // a chance to show.
  const std::string bytes =
      "# site 4\r\nNS60E 30/40 n # lower\r\nH AN30E Normal\r\n\r\nNS45.5E R30N N\r\nNS60E\tR30N\tN\r\n"
      "N45W40NE 270/30 N\r\nNS60E R30N N # caf\xC3\xA9\rNS60E R30N N\n";
  FaultDocument fromFile, fromMemory;
  ASSERT_TRUE(fromFile.Load(folder.Write("book.txt", bytes), {}).Loaded());
  ASSERT_TRUE(fromMemory.LoadText(bytes, "book.txt", {}).Loaded());
  EXPECT_EQ(ResultOf(fromMemory), ResultOf(fromFile));
  EXPECT_EQ(fromMemory.LoadedFileName(), "book.txt");
  // The loaded text is the file's bytes as they were, with their line ends not converted.
  EXPECT_EQ(fromFile.LoadedText(), bytes);
  EXPECT_FALSE(fromFile.LoadedTextEndsAtNul());
}

TEST(Problems, AByteOrderMarkIsNoPartOfTheFirstToken) {
  FaultDocument plain, marked;
  ASSERT_TRUE(plain.LoadText("NS60E R30N N\n", "a.txt", {}).Loaded());
  ASSERT_TRUE(marked.LoadText("\xEF\xBB\xBFNS60E R30N N\n", "a.txt", {}).Loaded());
  // This compares the columns of the problems too, so the mark must not shift the positions on the
  // first line.
  EXPECT_EQ(ResultOf(marked), ResultOf(plain));
  EXPECT_EQ(RowTexts(marked.Grid(), 1), (Row{"1", "NS60E", "R30N", "90.0", "60.0", "16.1", "25.7", "N", ""}));
  // Only at the very start.
  ASSERT_TRUE(marked.LoadText("NS60E R30N N\n\xEF\xBB\xBFNS60E R30N N\n", "a.txt", {}).Loaded());
  // On a later line the same three bytes are ordinary text and stay in the plane token as the grid
  // shows it.
  EXPECT_EQ(marked.Grid().Cell(1, 2), "\xEF\xBB\xBFNS60E");
}

TEST(Problems, ATextOverTheLineLimitNamesTheLimit) {
  FaultDocument document;
  // Loads a book with an error first, so that the checks below can tell what a refused load keeps
  // from what it replaces.
  ASSERT_TRUE(document.LoadText("NS6OE R30N N\n", "a.txt", {}).Loaded());
  std::string text;
  // The loop runs up to and including MaximumLines and so writes one line too many, 32767. The
  // line end after the last one does not count as a further line.
  for (int i = 0; i <= MaximumLines; ++i) text += "NS60E R30N N\n";
  const LoadOutcome outcome = document.LoadText(text, "a.txt", {});
  EXPECT_EQ(outcome.kind, LoadOutcome::Kind::TooManyLines);
  EXPECT_EQ(document.FaultCount(), 1);  // the records and the grid stay
  EXPECT_EQ(document.Grid().Cell(1, 1), "NS6OE");
  // Unlike the records, the problem list is replaced: the earlier error for "NS6OE" is gone and
  // the limit alone is reported, on the first line beyond it.
  ASSERT_EQ(document.Problems().All().size(), 1u);
  const Problem& limit = document.Problems().All()[0];
  EXPECT_EQ(limit.line, 32767);
  EXPECT_EQ(limit.code, ProblemCode::TooManyLines);
  EXPECT_EQ(limit.message, "a field book holds at most 32766 lines; this one holds 32767");
}

TEST(Problems, AFileWithANulSaysSo) {
  TemporaryFolder folder;
  FaultDocument document;
  // The length has to be given, because a string built from a plain literal would stop at the
  // first NUL. The 20 bytes are 13 up to the line end, the NUL, 5 for "NS60E", and the literal's
  // own closing NUL.
  ASSERT_TRUE(document.Load(folder.Write("nul.txt", std::string("NS60E R30N N\n\0NS60E", 20)), {}).Loaded());
  EXPECT_TRUE(document.LoadedTextEndsAtNul());
  EXPECT_EQ(document.LoadedText(), "NS60E R30N N\n");
}

// The text still ends at a NUL byte, and the problem list says where, as an
// editor counts lines and columns: an error of no record, after every
// record's problems, also when only the counts are kept and after the
// problems are found again.
TEST(Problems, ANulByteIsAnErrorAtItsLineAndColumn) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL bytes inside the strings. The column counts from 1 after the last
  // line end, so "NS" puts the NUL at column 3; behind a byte-order mark it is still column 3,
  // although it is the sixth byte of the file.
  const struct {
    std::string bytes;
    int line, column;
  } cases[] = {
      {"\0NS60E R30N N\n"s, 1, 1},
      {"NS60E R30N N\n\0"s, 2, 1},
      {"NS60E R30N N\r\nNS\0"s, 2, 3},
      {"NS60E R30N N\r\0\n"s, 2, 1},  // the CR has ended the line
      {"NS60E R30N N\n\r\0"s, 3, 1},  // LF CR encloses an empty line
      {"\xEF\xBB\xBFNS\0"s, 1, 3},  // a byte-order mark is no part of the line
  };
  TemporaryFolder folder;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.line);
    const std::string path = folder.Write("nul.txt", test.bytes);
    const std::string message = "the file holds a NUL byte at line " + std::to_string(test.line) + ", column " +
                                std::to_string(test.column) + "; the rest was not read";
    int recordErrors = 0;  // in the full list
    // The order matters: the run with full details fills recordErrors, which the run with counts
    // only then uses as its expected number.
    for (const ProblemDetail detail : {ProblemDetail::Each, ProblemDetail::CountsOnly}) {
      FaultDocument document(detail);
      ASSERT_TRUE(document.Load(path, {}).Loaded());
      for (const bool again : {false, true}) {
        // The second round finds the problems anew on the loaded document, and the NUL error has
        // to survive that, once and still in last place.
        if (again) document.FindProblemsAgain(Options{});
        const ProblemList& problems = document.Problems();
        ASSERT_FALSE(problems.All().empty());
        // In the mode with counts only, this error is still in the list, where the problems of
        // records are left out.
        const Problem& nul = problems.All().back();
        EXPECT_EQ(nul.code, ProblemCode::NulByte);
        EXPECT_EQ(nul.severity, Severity::Error);
        EXPECT_EQ(nul.line, test.line);
        EXPECT_EQ(nul.column, test.column);
        EXPECT_EQ(nul.recordNumber, 0);
        EXPECT_EQ(nul.message, message);
        if (detail == ProblemDetail::Each)
          recordErrors = static_cast<int>(std::count_if(problems.All().begin(), problems.All().end(), [](const Problem& p) {
            return p.severity == Severity::Error && p.recordNumber != 0;
          }));
        // The NUL error adds exactly one to the errors of the records, so a repeated search must
        // not count it twice.
        EXPECT_EQ(problems.Count(Severity::Error), recordErrors + 1);
      }
    }
  }
  // A text without one has no such problem.
  FaultDocument document;
  ASSERT_TRUE(document.Load(folder.Write("clean.txt", "NS60E R30N N\n"), {}).Loaded());
  EXPECT_TRUE(document.Problems().Empty());
}

}  // namespace
}  // namespace kelvane
