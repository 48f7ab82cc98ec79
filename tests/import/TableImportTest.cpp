// Tables whose columns the header cannot name: the reader asks for them,
// and takes them as the user names them (--columns, the window's dialog).

#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "import/ForeignInput.h"

namespace kelvane {
namespace {

// These tests pin down how the columns of a table find their fields, and what loading then makes
// of the rows. A ColumnChoice comes either from the header, through ColumnsNamedBy, or from a
// written list, through ParseColumnChoice; both count columns from 1. OpenInput takes a choice, or
// an empty one to go by the header, and fills the FaultDocument, whose LoadedText shows the result
// line by line.
TEST(TableColumns, HeaderNamesAndSynonymsInAnyCase) {
  const std::vector<std::string> header = {"Site", "DIPDIR", "dip", "Dip_Dir", "trend", "Plunge", "SENSE", "comment"};
  const ColumnChoice named = ColumnsNamedBy(header);
  EXPECT_EQ(named[TableField::DipDirection], 2);  // the first of two names wins
  EXPECT_EQ(named[TableField::Dip], 3);
  EXPECT_EQ(named[TableField::Trend], 5);
  EXPECT_EQ(named[TableField::Sense], 7);
  EXPECT_EQ(named[TableField::Remark], 8);
  // Strike and rake have no column here: a dip direction makes strike unnecessary, and trend with
  // plunge makes rake so.
  EXPECT_TRUE(named.Complete());
  for (const char* name : {"dd", "azimuth", "Dip direction", "dip-direction", "dip_direction"})
    EXPECT_EQ(ColumnsNamedBy(std::vector<std::string>{name})[TableField::DipDirection], 1) << name;
  // Strike fills the place of dip_direction, so that is not reported missing; trend without plunge
  // still leaves plunge to be named.
  const ColumnChoice partial = ColumnsNamedBy(std::vector<std::string>{"strike", "trend"});
  EXPECT_FALSE(partial.Complete());
  EXPECT_EQ(partial.Missing(), "dip, plunge, sense");
}

TEST(TableColumns, ChoiceOfTheUser) {
  std::string error;
  const auto choice = ParseColumnChoice("dip_direction=3,dip=4,trend=5,plunge=6,sense=1", error);
  ASSERT_TRUE(choice) << error;
  EXPECT_EQ((*choice)[TableField::DipDirection], 3);
  EXPECT_EQ((*choice)[TableField::Sense], 1);
  EXPECT_TRUE(choice->Complete());
  // The list takes the field names alone: dipdir, which a header may use, is refused here.
  const std::pair<const char*, const char*> bad[] = {
      {"dipdir=3", "'dipdir=3' is not NAME=COLUMN with NAME one of dip_direction, dip, strike, trend, plunge, rake, "
                   "sense, remark"},
      {"dip=0", "column '0' of dip is not a whole number from 1"},
      {"dip=x", "column 'x' of dip is not a whole number from 1"},
      {"dip=3,dip=4", "dip is given twice"},
      {"dip", "'dip' is not NAME=COLUMN with NAME one of dip_direction, dip, strike, trend, plunge, rake, sense, "
              "remark"},
  };
  // The same error string serves every pass, so each refusal has to replace the message of the one
  // before.
  for (const auto& [text, message] : bad) {
    EXPECT_FALSE(ParseColumnChoice(text, error)) << text;
    EXPECT_EQ(error, message);
  }
}

TEST(TableImport, ColumnsTheHeaderCannotNameAreAskedFor) {
  const TemporaryFolder folder;
  const std::string path = folder.Write("field.csv", "Site,Azi,Inc,Line az,Line inc,Mov\nA,120,60,130,58,N\n");
  FaultDocument document;
  const OpenedInput opened = OpenInput(document, path, "field.csv", {}, Options{});
  EXPECT_FALSE(opened.outcome.Loaded());
  EXPECT_EQ(opened.outcome.message,
            "Cannot read the file field.csv as CSV: no column is named dip_direction or strike, dip, trend (or rake), "
            "plunge, sense");
  // A refused table still hands back its header, from which the user can choose; the next line
  // dereferences it, hence ASSERT.
  ASSERT_TRUE(opened.header);
  EXPECT_EQ(*opened.header, (std::vector<std::string>{"Site", "Azi", "Inc", "Line az", "Line inc", "Mov"}));
  EXPECT_EQ(document.FaultCount(), 0);  // nothing loaded

  std::string error;
  InputChoice choice;
  choice.columns = ParseColumnChoice("dip_direction=2,dip=3,trend=4,plunge=5,sense=6", error);
  const OpenedInput named = OpenInput(document, path, "field.csv", choice, Options{});
  ASSERT_TRUE(named.outcome.Loaded()) << named.outcome.message;
  EXPECT_EQ(document.LoadedText(), "# Site,Azi,Inc,Line az,Line inc,Mov\nN30E60SE 130/58 N # line 2: Site=A\n");
}

// Without a header the first row is data: the user's dip column holds a number there.
TEST(TableImport, NamedColumnsReadATableWithoutHeader) {
  const TemporaryFolder folder;
  const std::string path = folder.Write("bare.csv", "120;60;-84.72;A\n90;80;170;B\n");
  InputChoice choice;
  std::string error;
  // No sense column is named: the sign and size of the rake supply it, -84.72 giving N and 170
  // giving D.
  choice.columns = ParseColumnChoice("dip_direction=1,dip=2,rake=3", error);
  FaultDocument document;
  const OpenedInput opened = OpenInput(document, path, "bare.csv", choice, Options{});
  ASSERT_TRUE(opened.outcome.Loaded()) << opened.outcome.message;
  EXPECT_EQ(document.LoadedText(),
            "N30E60SE 109.5282/59.5816 N # line 1: column 4=A\nN0E80SE 1.7538/9.8466 D # line 2: column 4=B\n");
  choice.columns = ParseColumnChoice("dip=2,rake=3", error);
  EXPECT_EQ(OpenInput(document, path, "bare.csv", choice, Options{}).outcome.message,
            "Cannot read the file bare.csv as CSV: --columns names no dip_direction or strike");
}

// A quoted line break, whatever the file's line ends, keeps the rows where the file's lines stand.
TEST(TableImport, QuotedLineBreaksKeepTheLinesInPlace) {
  const TemporaryFolder folder;
  for (const std::string end : {"\r", "\n", "\r\n"}) {
    const std::string text = "dip_direction,dip,trend,plunge,sense,remark" + end + "120,60,130,58,N,\"a" + end + "b\"" +
                             end + "x,60,130,58,N,\"c" + end + "d\"" + end + "90,80,1.75,9.85,D," + end;
    FaultDocument document;
    ASSERT_TRUE(OpenInput(document, folder.Write("breaks.csv", text), "breaks.csv", {}, Options{}).outcome.Loaded());
    EXPECT_EQ(document.LoadedText(),
              "# dip_direction,dip,trend,plunge,sense,remark\nN30E60SE 130/58 N # line 2: a b\n\n"
              "# x,60,130,58,N,\"c\n# d\"\nN0E80SE 1.75/9.85 D # line 6\n");
    ASSERT_EQ(document.Problems().All().size(), 1u);
    EXPECT_EQ(document.Problems().All()[0].line, 4);
  }
}

}  // namespace
}  // namespace kelvane
