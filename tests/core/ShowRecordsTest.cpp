/*
 * Checks how converted records become rows of text in the result grid. A record is built by hand
 * with its angles and validity flags, shown under chosen options, and its row is compared as text
 * from column 1 on. The options decide the number of decimals and how the plane's direction is
 * expressed, while the stored record keeps its dip direction. The fixture at the end covers a
 * change of options after loading, where the grid already holds texts from the first display.
 */
#include <gtest/gtest.h>

#include "GridTexts.h"
#include "presentation/ShowRecords.h"

namespace kelvane {
namespace {

// Columns 1 to 8: what the display pass writes.
Row DataTexts(const ResultGrid& grid, int row) { return RowTexts(grid, row, 1); }

// Builds a record as if the conversion had already run, so no reader is involved and the angles
// need not agree with the plane text. The striae text is "S" throughout.
Tdata Converted(const char* plane, float dipDirection, float dip, bool planeValid, float trend, float plunge,
                bool striaeValid, const char* sense = "N", const char* remark = "#r") {
  Tdata record;
  record.PlaneText = plane;
  record.StriaeText = "S";
  record.DipDirection = dipDirection;
  record.Dip = dip;
  record.PlaneValid = planeValid;
  record.StriaeTrend = trend;
  record.StriaePlunge = plunge;
  record.StriaeValid = striaeValid;
  record.Sense = sense;
  record.Remark = remark;
  return record;
}

Options With(Precision precision, OrientationConvention convention) {
  Options options;
  options.precision = precision;
  options.convention = convention;
  return options;
}

// What the first angle column shows for a dip direction of 300: 300 under DD, 30 under RHR (300 +
// 90 - 360) and 210 under LHR (300 - 90).
constexpr auto DD = OrientationConvention::DipDirection;
constexpr auto RHR = OrientationConvention::RightHandRule;
constexpr auto LHR = OrientationConvention::LeftHandRule;

// Shows one record and compares its row.
void ExpectShown(const Tdata& record, const Options& options, const Row& expected) {
  // The empty record fills the unused entry 0; the shown record is number 1 and lands in grid row
  // 1.
  RecordTable records{Tdata{}, record};
  ResultGrid grid;
  ShowRecords(records, 1, options, grid);
  EXPECT_EQ(DataTexts(grid, 1), expected);
}

// The convention changes the plane's direction alone. Dip, trend and plunge keep their stored
// values, and only the precision affects how they look.
TEST(ShowRecords, AnglesUnderEachConvention) {
  struct Case {
    Tdata record;
    Options options;
    Row row;
  };
  // Whole degrees round halves to the even number: 45.5 shows as 46 but 44.5 as 44. Rounding comes
  // after the turn into 0 to 360, so 359.96 shows as 360.0 and not as 0.0, whereas 270 + 90 under
  // RHR is brought back to 0 first. A value too large for plain digits falls back to an exponent,
  // as in 1E30.
  const Case cases[] = {
      {Converted("p", 300, 45.5f, true, 30, 20, true), With(Precision::Float, DD),
       {"p", "S", "300.0", "45.5", "30.0", "20.0", "N", "#r"}},
      {Converted("p", 300, 45.5f, true, 30, 20, true), With(Precision::Float, RHR),
       {"p", "S", "30.0", "45.5", "30.0", "20.0", "N", "#r"}},
      {Converted("p", 300, 45.5f, true, 30, 20, true), With(Precision::Float, LHR),
       {"p", "S", "210.0", "45.5", "30.0", "20.0", "N", "#r"}},
      {Converted("p", 300, 45.5f, true, 30, 20, true), With(Precision::Integer, RHR),
       {"p", "S", "30", "46", "30", "20", "N", "#r"}},
      {Converted("p", 270, 44.5f, true, 30, 20, true), With(Precision::Integer, RHR),
       {"p", "S", "0", "44", "30", "20", "N", "#r"}},
      {Converted("p", 270, 60, true, 30, 20, true), With(Precision::Float, RHR),
       {"p", "S", "0.0", "60.0", "30.0", "20.0", "N", "#r"}},
      {Converted("p", 90, 60, true, 30, 20, true), With(Precision::Float, LHR),
       {"p", "S", "0.0", "60.0", "30.0", "20.0", "N", "#r"}},
      {Converted("p", 0, 60, true, 30, 20, true), With(Precision::Float, LHR),
       {"p", "S", "270.0", "60.0", "30.0", "20.0", "N", "#r"}},
      {Converted("p", 359.96f, 60, true, 359.6f, 20, true), With(Precision::Float, DD),
       {"p", "S", "360.0", "60.0", "359.6", "20.0", "N", "#r"}},
      {Converted("p", 359.6f, 60, true, 359.6f, 20, true), With(Precision::Integer, DD),
       {"p", "S", "360", "60", "360", "20", "N", "#r"}},
      {Converted("p", 360, 90, true, 270, -30, true), With(Precision::Float, DD),
       {"p", "S", "360.0", "90.0", "270.0", "-30.0", "N", "#r"}},
      {Converted("p", 360, 90, true, 1e30f, 20, true), With(Precision::Float, RHR),
       {"p", "S", "90.0", "90.0", "1E30", "20.0", "N", "#r"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.record.DipDirection << " convention " << static_cast<int>(c.options.convention)
                                    << " precision " << static_cast<int>(c.options.precision));
    ExpectShown(c.record, c.options, c.row);
  }
}

// The flags decide, not the numbers: the first record holds 90 and 60 yet shows question marks
// because its plane is marked invalid. Each flag covers its own pair of angles, so readable striae
// still appear beside an unreadable plane.
TEST(ShowRecords, UnreadAnglesShowAQuestionMark) {
  ExpectShown(Converted("XX", 90, 60, false, 30, 20, true), Options{},
              {"XX", "S", "?", "?", "30.0", "20.0", "N", "#r"});
  ExpectShown(Converted("NS60E", 90, 60, true, 30, 20, false), Options{},
              {"NS60E", "S", "90.0", "60.0", "?", "?", "N", "#r"});
  ExpectShown(Converted("", 0, 0, false, 0, 0, false, "", ""), Options{}, {"", "S", "?", "?", "?", "?", "", ""});
}

// Neither text is trimmed, shortened or checked on its way to the grid; even the tab survives.
TEST(ShowRecords, SenseAndRemarkAsStored) {
  ExpectShown(Converted("p", 90, 60, true, 30, 20, true, "normal Fault", "Misfit=0.6 # a\tb"), Options{},
              {"p", "S", "90.0", "60.0", "30.0", "20.0", "normal Fault", "Misfit=0.6 # a\tb"});
}

TEST(ShowRecords, WritesNothingOutsideTheRecordRows) {
  RecordTable records{Tdata{}, Converted("p", 90, 60, true, 30, 20, true)};
  ResultGrid grid;
  // These two cells border the area a single record may write: the row number to its left and the
  // row below it.
  grid.SetCell(0, 1, "row number");
  grid.SetCell(3, 2, "past the records");
  ShowRecords(records, 1, Options{}, grid);
  EXPECT_EQ(grid.Cell(0, 1), "row number");
  EXPECT_EQ(grid.Cell(3, 2), "past the records");
  EXPECT_EQ(DataTexts(grid, 0), (Row{"Fault Plane", "Striae", "az", "pl", "az", "pl", "Sense", "Remark"}));
  EXPECT_EQ(grid.Cell(0, 0), "");
}

// Two records are shown in a grid of five rows, so rows 3 and 4 lie past the last record. The
// texts planted there reveal which columns a redisplay touches beyond the records.
class OptionChange : public testing::Test {
 protected:
  void SetUp() override {
    records_ = {Tdata{}, Converted("p", 300, 60, true, 30, 20, true, "N", "#one"),
                Converted("q", 120, 30, true, 10, 5, true, "R", "#two")};
    grid_.SetRowCount(5);
    ShowRecords(records_, 2, Options{}, grid_);
    grid_.SetCell(8, 3, "stale remark");
    grid_.SetCell(8, 4, "stale remark");
    grid_.SetCell(7, 4, "stale sense");
  }
  RecordTable records_;
  ResultGrid grid_;
};

// The remark column is emptied down to the last row before the records' remarks return, so stale
// remarks in rows 3 and 4 vanish. The stale sense in row 4 stays, because no other column is
// cleared.
TEST_F(OptionChange, RewritesTheRecordsAndEmptiesTheRemarkColumn) {
  RedisplayRecords(records_, 2, With(Precision::Integer, RHR), grid_);
  EXPECT_EQ(DataTexts(grid_, 1), (Row{"p", "S", "30", "60", "30", "20", "N", "#one"}));
  EXPECT_EQ(DataTexts(grid_, 2), (Row{"q", "S", "210", "30", "10", "5", "R", "#two"}));
  EXPECT_EQ(grid_.Cell(8, 3), "");
  EXPECT_EQ(grid_.Cell(8, 4), "");
  EXPECT_EQ(grid_.Cell(7, 4), "stale sense");
  EXPECT_EQ(grid_.Cell(8, 0), "Remark");

  // The records never change: back to the start-up options shows them as loaded.
  RedisplayRecords(records_, 2, Options{}, grid_);
  EXPECT_EQ(DataTexts(grid_, 1), (Row{"p", "S", "300.0", "60.0", "30.0", "20.0", "N", "#one"}));
}

// With a count of 0 the new options have nothing to act on: row 1 keeps its angles in the old form
// and loses only its remark.
TEST_F(OptionChange, WithoutRecordsOnlyTheRemarkColumnEmpties) {
  RedisplayRecords(records_, 0, With(Precision::Integer, LHR), grid_);
  EXPECT_EQ(DataTexts(grid_, 1), (Row{"p", "S", "300.0", "60.0", "30.0", "20.0", "N", ""}));
  EXPECT_EQ(grid_.Cell(8, 2), "");
  EXPECT_EQ(grid_.Cell(8, 4), "");
  EXPECT_EQ(grid_.Cell(8, 0), "Remark");
}

}  // namespace
}  // namespace kelvane
