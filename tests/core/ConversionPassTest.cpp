/*
 * Runs records through the conversion pass and checks what it leaves in them: plane and striae
 * numbers, the two validity flags, and the notes put in front of the remark. Small helpers build a
 * record from its texts, convert it in a table of its own and compare the outcome. Inclined and
 * horizontal planes follow different rules for sense and striae, so the tables cover both. Numbers
 * that depend on options are checked by converting again with other options.
 */
#include <gtest/gtest.h>

#include "conversion/ConversionPass.h"

namespace kelvane {
namespace {

// The default remark makes it visible that a note is put before the user's text and does not
// replace it.
Tdata Record(const char* plane, const char* striae, const char* sense, const char* remark = "#c") {
  Tdata record;
  record.PlaneText = plane;
  record.StriaeText = striae;
  record.Sense = sense;
  record.Remark = remark;
  return record;
}

// Converts a table of the given records (element 0 holds none).
RecordTable Converted(std::initializer_list<Tdata> records, const Options& options = {}) {
  // Records count from 1, so the table starts with one unused element and the count passed on is
  // one less than the table's size.
  RecordTable table(1);
  table.insert(table.end(), records);
  ConvertRecords(table, static_cast<int>(records.size()), options);
  return table;
}

// The flags are separate because a readable plane keeps its values when its striae fail.
struct RemarkCase {
  Tdata record;
  const char* remark;
  bool planeValid, striaeValid;
};

void ExpectOutcome(const Tdata& record, const char* remark, bool planeValid, bool striaeValid) {
  EXPECT_EQ(record.Remark, remark);
  EXPECT_EQ(record.PlaneValid, planeValid);
  EXPECT_EQ(record.StriaeValid, striaeValid);
}

// Converts the case's record alone and checks the outcome.
void ExpectConverted(const RemarkCase& c, const Options& options = {}) {
  SCOPED_TRACE(testing::Message() << c.record.PlaneText << " " << c.record.StriaeText << " " << c.record.Sense);
  const RecordTable table = Converted({c.record}, options);
  ExpectOutcome(table[1], c.remark, c.planeValid, c.striaeValid);
}

// The misfit note comes before the sense note, and each ends in a space even when the remark is
// empty. On an inclined plane unreadable texts get no note, only a cleared flag. On a horizontal
// one unreadable striae are noted, and that note suppresses the one on the sense: "XX" with "bad"
// gives the striae error alone. Horizontal planes accept N or R in either case but no longer word,
// and only a capital H marks such a plane.
TEST(ConvertRecords, NotesInFrontOfTheRemark) {
  // NS60E is 90/60; 30/40 on it has misfit 0.5908.
  const RemarkCase cases[] = {
      {Record("NS60E", "R30N", "N"), "#c", true, true},
      {Record("NS60E", "R30N", "X"), "! Error in sense #c", true, true},
      {Record("NS60E", "30/40", "N"), "Misfit=0.6 #c", true, true},
      {Record("NS60E", "30/40", "n"), "Misfit=0.6 ! Error in sense #c", true, true},
      {Record("XX", "R30N", "x"), "! Error in sense #c", false, false},
      {Record("XX", "R30N", "N"), "#c", false, false},
      {Record("NS60E", "R91N", "N"), "#c", true, false},
      {Record("NS60E", "", "N"), "#c", true, false},
      {Record("h", "AN30E", "N"), "#c", false, false},
      {Record("NS60E", "R30N", "Normal"), "#c", true, true},
      {Record("NS60E", "R30N", "D"), "#c", true, true},
      {Record("NS60E", "R30N", "S"), "#c", true, true},
      {Record("NS60E", "30/40", "N", ""), "Misfit=0.6 ", true, true},
      {Record("H", "XX", "N"), "! Error in striae #c", true, false},
      {Record("H", "XX", "bad"), "! Error in striae #c", true, false},
      {Record("H", "", "N"), "! Error in striae #c", true, false},
      {Record("H", "30/40", "N"), "! Error in striae #c", true, false},
      {Record("H", "AN30E", "N"), "#c", true, true},
      {Record("H", "XN30E", "N"), "#c", true, true},  // read as an azimuth whatever its first letter
      {Record("H", "R30N", "N"), "! Error in striae #c", true, false},
      {Record("H", "AN30E", "r"), "#c", true, true},
      {Record("H", "AN30E", "n"), "#c", true, true},
      {Record("H", "AN30E", "Normal"), "! Error in sense #c", true, true},
      {Record("H", "AN30E", "D"), "! Error in sense #c", true, true},
      {Record("H", "AN30E", "S"), "! Error in sense #c", true, true},
      {Record("H", "AN30E", ""), "! Error in sense #c", true, true},
  };
  for (const RemarkCase& c : cases) ExpectConverted(c);
}

// The striae would earn a misfit note, so the bare remark shows that the record was skipped
// altogether. A horizontal plane with an empty sense is not skipped but gets the sense error.
TEST(ConvertRecords, EmptySenseLeavesTheRecordAlone) {
  const RecordTable table = Converted({Record("NS60E", "30/40", "")});
  ExpectOutcome(table[1], "#c", false, false);
  EXPECT_EQ(table[1].DipDirection, 0.0f);
  EXPECT_EQ(table[1].Dip, 0.0f);
  EXPECT_EQ(table[1].StriaeTrend, 0.0f);
}

TEST(ConvertRecords, MisfitNoteFollowsTheLoadTimeOptions) {
  // N30E30S is 120/30, and 120/30 lies in it: misfit 0 is still noted.
  ExpectConverted({Record("N30E30S", "120/30", "N"), "Misfit=0 #c", true, true}, Options{Precision::Integer});
  // 0.5908 rounds to 1 without decimals and to 0.6 with one. The note is text inside the remark,
  // so its precision and separator are fixed here.
  ExpectConverted({Record("NS60E", "30/40", "N"), "Misfit=1 #c", true, true}, Options{Precision::Integer});
  ExpectConverted({Record("N30E30S", "120/30", "N"), "Misfit=0.0 #c", true, true});
  Options comma;
  comma.decimalSeparator = ',';
  ExpectConverted({Record("NS60E", "30/40", "N"), "Misfit=0,6 #c", true, true}, comma);
}

TEST(ConvertRecords, StoresThePlaneAndTheStriae) {
  Options keepLine;
  // Without projection the line is stored as written, 30/40, although it lies 0.59 degrees off the
  // plane.
  keepLine.projectStriae = false;
  const RecordTable table = Converted({Record("NS60E", "30/40", "N"), Record("N30E60S", "P30N", "N")}, keepLine);
  EXPECT_EQ(table[1].DipDirection, 90.0f);
  EXPECT_EQ(table[1].Dip, 60.0f);
  EXPECT_EQ(table[1].StriaeTrend, 30.0f);
  EXPECT_EQ(table[1].StriaePlunge, 40.0f);
  EXPECT_EQ(table[2].DipDirection, 120.0f);
  EXPECT_EQ(table[2].Dip, 60.0f);
  EXPECT_EQ(table[2].StriaePlunge, 30.0f);
}

TEST(ConvertRecords, ProjectionOptionIsReadByThePass) {
  Options project;
  const RecordTable projected = Converted({Record("NS60E", "30/40", "N")}, project);
  // The move from 30/40 to 29.4181/40.3894 is about 0.59 degrees, the misfit itself. The misfit is
  // measured on the line as written; after projection it would be 0.
  EXPECT_NEAR(projected[1].StriaeTrend, 29.4181, 1e-4);
  EXPECT_NEAR(projected[1].StriaePlunge, 40.3894, 1e-4);
}

TEST(ConvertRecords, LineAlongThePolesNormal) {
  // 270/30 is the pole of NS60E: misfit 90, and with projection on it has
  // no projected direction, so the striae are unreadable and get no note.
  Options keepLine;
  keepLine.projectStriae = false;
  ExpectConverted({Record("NS60E", "270/30", "N"), "Misfit=90.0 #c", true, true}, keepLine);
  ExpectConverted({Record("NS60E", "270/30", "N"), "#c", true, false});
}

TEST(ConvertRecords, BadTrendPlungeNumberSpoilsOnlyItsOwnStriae) {
  // The second and fourth records have a letter O where a zero belongs. A number that cannot be
  // read must neither stop the pass nor reach the records after it.
  const RecordTable table = Converted({Record("NS60E", "R30/N", "X"), Record("NS60E", "30/4O", "N"),
                                       Record("NS30E", "R30N", "N"), Record("XX", "3O/40", "N")});
  // The sense is still checked after the striae have failed.
  ExpectOutcome(table[1], "! Error in sense #c", true, false);
  EXPECT_EQ(table[1].DipDirection, 90.0f);
  ExpectOutcome(table[2], "#c", true, false);
  ExpectOutcome(table[3], "#c", true, true);
  // The plane strikes north and dips 30, so a rake of 30 from north has the trend atan(tan 30 *
  // cos 30) = atan(0.5) = 26.5651.
  EXPECT_NEAR(table[3].StriaeTrend, 26.5651, 1e-4);
  ExpectOutcome(table[4], "#c", false, false);
}

TEST(ConvertHorizontalRecord, DipDirectionFollowsTheConvention) {
  struct Case {
    OrientationConvention convention;
    const char* striae;
    float dipDirection;
  };
  // A horizontal plane has no dip direction of its own, so the azimuth of the striae supplies it,
  // shifted by 90 for the two hand rules and brought back into one turn: N60W is 300, and 300 + 90
  // gives 30; 60 - 90 gives 330.
  const Case cases[] = {{OrientationConvention::DipDirection, "AN30E", 30},
                        {OrientationConvention::RightHandRule, "AN30E", 120},
                        {OrientationConvention::LeftHandRule, "AN30E", 300},
                        {OrientationConvention::RightHandRule, "AN60W", 30},
                        {OrientationConvention::LeftHandRule, "AN60E", 330}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.striae << " convention " << static_cast<int>(c.convention));
    Options options;
    options.convention = c.convention;
    Tdata record = Record("H", c.striae, "N");
    ConvertHorizontalRecord(record, options);
    EXPECT_EQ(record.DipDirection, c.dipDirection);
    EXPECT_EQ(record.Dip, 0.0f);
    EXPECT_EQ(record.StriaePlunge, 0.0f);
    EXPECT_TRUE(record.PlaneValid);
    EXPECT_TRUE(record.StriaeValid);
  }
}

// The azimuth comes from the striae, so without them it stays 0 while the plane still counts as
// valid.
TEST(ConvertHorizontalRecord, UnreadableStriaeKeepTheHorizontalPlane) {
  Tdata record = Record("H", "AX30E", "bad");
  ConvertHorizontalRecord(record, Options{});
  ExpectOutcome(record, "! Error in striae #c", true, false);
  EXPECT_EQ(record.DipDirection, 0.0f);
  EXPECT_EQ(record.Dip, 0.0f);
}

TEST(ConvertRecords, EmptyTableIsLeftAlone) {
  RecordTable table(3);
  // The wrong sense would leave a note if the record were converted. The count, not the size of
  // the table, sets how far the pass goes.
  table[1] = Record("NS60E", "R30N", "X");
  ConvertRecords(table, 0, Options{});
  ExpectOutcome(table[1], "#c", false, false);
}

// This is the rule for inclined planes: text after the first letter is ignored, but a leading
// space or a small letter fails.
TEST(IsValidSense, LooksAtTheFirstCapitalOnly) {
  for (const char* sense : {"D", "N", "R", "S", "Normal", "Sinistral", "N?"}) EXPECT_TRUE(IsValidSense(sense)) << sense;
  for (const char* sense : {"d", "n", "X", "", " N", "?"}) EXPECT_FALSE(IsValidSense(sense)) << sense;
}

}  // namespace
}  // namespace kelvane
