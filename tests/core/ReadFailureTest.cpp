// Every way a reader refuses a token, with the reason it gives: the code,
// the message and the characters concerned. The reason never changes the
// result, so each row also checks that the reader still returns false.

#include <gtest/gtest.h>

#include "conversion/ConversionPass.h"
#include "conversion/PlaneNotations.h"
#include "conversion/StriaeNotations.h"

namespace kelvane {
namespace {

// One refused token with the complete reason expected for it. Offsets count characters from 0 in
// the token as typed, decimals included: in "N40.9E58.9SW" the side SW starts at 10 and is 2 long.
struct FailureCase {
  const char* token;
  std::string_view code;
  const char* message;
  // A zero length comes with a zero offset in these tables. It is used where no single piece is to
  // blame, as when a token is empty, too short or too long as a whole.
  std::size_t offset, length;  // length 0: the whole token
};

// The checks are non-fatal, so a row with a wrong code still shows how its message and range
// differ, and the table runs on to the next row. The trace names the token, because a failed check
// reports the same source line for every row.
void ExpectFailure(const FailureCase& c, ReadFailure why, bool result) {
  SCOPED_TRACE(c.token);
  EXPECT_FALSE(result);
  EXPECT_EQ(why.code, c.code);
  EXPECT_EQ(why.message, c.message);
  EXPECT_EQ(why.offset, c.offset);
  EXPECT_EQ(why.length, c.length);
}

// Messages are compared word for word, so rewording one in a reader means changing its row here.
// The rows also fix which rule wins when a token breaks several: the dip in "NS1234.5E" is both
// too long and above 180, and the length is what gets reported.
TEST(ReadFailure, EveryRuleOfThePlaneReaders) {
  // Lengths are counted on the text, not on the value. "N30E060S" is refused although 60 is a
  // valid dip, because the leading zero makes three digits. "N30.5EABCDEFV" has 13 characters; the
  // ".5" is not counted, which leaves 11 against the limit of 10.
  const FailureCase cases[] = {
      {"", ReadCode::PlaneMissing, "the plane is missing", 0, 0},
      {"NS60", ReadCode::PlaneSide, "the dip side E or W is missing after the dip", 3, 1},
      {"EW30X", ReadCode::PlaneSide, "side 'X' is not N or S", 4, 1},
      {"NSE", ReadCode::PlaneNotANumber, "the dip is missing", 0, 0},
      {"NS1234.5E", ReadCode::PlaneDipTooLong,
       "dip '1234.5': a plane written NS holds a dip of at most three characters before its decimal point", 2, 6},
      {"NS4OE", ReadCode::PlaneNotANumber, "dip '4O' is not a number", 2, 2},
      {"NS181W", ReadCode::PlaneDipRange, "dip 181 is above 180", 2, 3},
      {"ew-5n", ReadCode::PlaneDipRange, "dip -5 is below 0", 2, 2},
      {"N30EABCDEFV", ReadCode::PlaneTooLong, "a quadrant plane holds at most 10 characters; this one has 11", 0, 0},
      {"N30E", ReadCode::PlaneIncomplete, "nothing follows the strike letter 'E'", 0, 0},
      {"X", ReadCode::PlaneIncomplete, "'X' is too short for a plane (NS60E, EW30N, N30E60S, N20EV or H)", 0, 0},
      {"h", ReadCode::PlaneIncomplete, "the horizontal mark is a capital H", 0, 0},
      {"NXYEV", ReadCode::PlaneNotANumber, "strike 'X' in 'NXYEV' is not a number", 1, 1},
      {"NX30E", ReadCode::PlaneNotANumber, "strike 'X3' in 'NX30E' is not a number", 1, 2},
      {"N30X60V", ReadCode::PlaneStrikeLetter, "strike letter 'X' is not E or W", 3, 1},
      {"N30E.-S", ReadCode::PlaneNotANumber, "dip '.-' is not a number", 4, 2},
      {"N99E45S", ReadCode::PlaneStrikeRange, "strike 99 is above 90", 1, 2},
      {"N-5E60S", ReadCode::PlaneStrikeRange, "strike -5 is below 0", 1, 2},
      {"N30E-5S", ReadCode::PlaneDipRange, "dip -5 is below 0", 4, 2},
      {"N30X60S", ReadCode::PlaneStrikeLetter, "strike letter 'X' is not E or W", 3, 1},
      {"N30E60SW", ReadCode::PlaneSide, "side 'SW' does not fit the strike letter 'E' (S, SE, E, N, NW or W)", 6, 2},
      {"n30w45se", ReadCode::PlaneSide, "side 'SE' does not fit the strike letter 'W' (S, SW, W, N, NE or E)", 6, 2},
      {"N30E60", ReadCode::PlaneSide, "the dip side is missing after the dip 60", 0, 0},
      {"N30E100S", ReadCode::PlaneDipTooLong, "dip 100 is more than 90", 4, 3},
      {"N30E060S", ReadCode::PlaneDipTooLong,
       "dip 060: a quadrant plane holds a dip of at most two digits before its decimal point", 4, 3},
      {"N30E5.5.5S", ReadCode::PlaneNotANumber, "dip '5.5.5' is not a number", 4, 5},
      {"N30.5EABCDEFV", ReadCode::PlaneTooLong,
       "a quadrant plane holds at most 10 characters besides the decimal places of its strike and dip; this one has 11",
       0, 0},
      {"N99.5E45S", ReadCode::PlaneStrikeRange, "strike 99.5 is above 90", 1, 4},
      {"N40.9E58.9SW", ReadCode::PlaneSide, "side 'SW' does not fit the strike letter 'E' (S, SE, E, N, NW or W)", 10,
       2},
  };
  for (const FailureCase& c : cases) {
    // The outputs and the reason are new for each row, so a reason left by the previous token
    // cannot make this one pass. The two angles are only needed for the call and are not checked.
    float dipDirection = 0, dip = 0;
    ReadFailure why;
    const bool result = ReadFaultPlane(c.token, dipDirection, dip, &why);
    ExpectFailure(c, why, result);
  }
}

// Striae are read against a plane, so a row needs that plane's angles beside the token. The same
// token can pass on one plane and fail on another: P30.5N is steeper than a dip of 7.5 but would
// fit a dip of 60.
struct StriaeFailureCase {
  FailureCase failure;
  float dipDirection, dip;
};

TEST(ReadFailure, EveryRuleOfTheStriaeReaders) {
  // A rake's length is tested on its characters. "-5" has two, so it gets as far as the range
  // rule, while "5.5" has three and is refused as too long although its value is well under 90.
  const StriaeFailureCase cases[] = {
      {{"", ReadCode::StriaeMissing, "the striae are missing", 0, 0}, 90, 60},
      {{"X30N", ReadCode::StriaeNotation, "'X30N' is not a striae notation (trend/plunge as 30/40, R30N, P30N or AN30E)",
        0, 0},
       90, 60},
      {{"r30n", ReadCode::StriaeNotation, "notation letter 'r' must be a capital: 'R'", 0, 1}, 90, 60},
      {{"R30/N", ReadCode::StriaeNotANumber, "trend 'R30' is not a number", 0, 3}, 90, 60},
      {{"/40", ReadCode::StriaeNotANumber, "the trend is missing", 0, 0}, 90, 60},
      {{"30/4O", ReadCode::StriaeNotANumber, "plunge '4O' is not a number", 3, 2}, 90, 60},
      {{"30/40/5", ReadCode::StriaeNotANumber, "plunge '40/5' is not a number", 3, 4}, 90, 60},
      {{"30/40,5", ReadCode::StriaeNotANumber, "plunge '40,5' is not a number (the decimal separator is '.')", 3, 4},
       90, 60},
      {{"1E39/10", ReadCode::NumberTooLarge, "trend '1E39' is beyond the range of single precision", 0, 4}, 90, 60},
      {{"270/30", ReadCode::StriaePerpendicular,
        "the line 270/30 is perpendicular to the plane: its projection has no direction", 0, 0},
       90, 60},
      {{"R91N", ReadCode::StriaeRakeRange, "rake 91 is above 90", 1, 2}, 90, 60},
      {{"R-5N", ReadCode::StriaeRakeRange, "rake -5 is below 0", 1, 2}, 90, 60},
      {{"R100N", ReadCode::StriaeRakeTooLong, "rake 100: a rake holds at most two characters before its side letter", 1,
        3},
       90, 60},
      {{"R5.5N", ReadCode::StriaeRakeTooLong, "rake 5.5: a rake holds at most two characters before its side letter",
        1, 3},
       90, 60},
      {{"RN", ReadCode::StriaeNotANumber, "rake 'N' is not a number", 1, 1}, 90, 60},
      {{"R45", ReadCode::StriaeSide, "the side letter N, E, S or W is missing after the rake", 0, 0}, 90, 60},
      {{"R30X", ReadCode::StriaeSide, "side letter 'X' is not N, E, S or W", 3, 1}, 90, 60},
      {{"R30n", ReadCode::StriaeSide, "side letter 'n' must be a capital", 3, 1}, 90, 60},
      {{"AE30N", ReadCode::StriaeQuadrant, "quadrant letter 'E' is not N or S", 1, 1}, 90, 60},
      {{"AN30N", ReadCode::StriaeQuadrant, "quadrant letter 'N' is not E or W", 4, 1}, 90, 60},
      {{"AN3X0E", ReadCode::StriaeNotANumber, "azimuth angle '3X0' is not a number", 2, 3}, 90, 60},
      {{"ANE", ReadCode::StriaeNotANumber, "the azimuth angle is missing", 0, 0}, 90, 60},
      {{"AN1E39E", ReadCode::NumberTooLarge, "azimuth angle '1E39' is beyond the range of single precision", 2, 4}, 90,
       60},
      {{"PN", ReadCode::StriaeNotANumber, "the plunge is missing", 0, 0}, 90, 60},
      {{"P3ON", ReadCode::StriaeNotANumber, "plunge '3O' is not a number", 1, 2}, 90, 60},
      {{"P30X", ReadCode::StriaeSide, "side letter 'X' is not N, E, S or W", 3, 1}, 90, 60},
      {{"P30N", ReadCode::StriaePlungeOnHorizontal, "a plunge and side letter need an inclined plane; its dip is 0", 0,
        0},
       90, 0},
      {{"P70N", ReadCode::StriaePlungeSteeper, "plunge 70 is steeper than the plane's dip 60", 1, 2}, 90, 60},
      {{"P30.5N", ReadCode::StriaePlungeSteeper, "plunge 30.5 is steeper than the plane's dip 7.5", 1, 4}, 90, 7.5f},
  };
  // The plane's angles go in directly as numbers, so these rows do not depend on the plane
  // readers.
  for (const StriaeFailureCase& c : cases) {
    StriaeReading reading;
    ReadFailure why;
    const bool result = ReadStriae(c.failure.token, c.dipDirection, c.dip, StriaeSettings{}, reading, &why);
    ExpectFailure(c.failure, why, result);
  }
}

// Both calls share one reason object, and it must still be unset after the second. A reader that
// noted a reason for a rule it then got past would be caught here.
TEST(ReadFailure, ReadTokensGiveNoReason) {
  float dipDirection = 0, dip = 0;
  ReadFailure why;
  EXPECT_TRUE(ReadFaultPlane("N30E60S", dipDirection, dip, &why));
  StriaeReading reading;
  // This is the same pole that the striae table above expects to be refused; the false switches
  // projection off.
  EXPECT_TRUE(ReadStriae("270/30", 90, 60, StriaeSettings{false, '.'}, reading, &why));  // kept as read when not projected
  EXPECT_FALSE(why.Failed());
}

// The pass's own refusals and what it learns, one record each.
TEST(ReadFailure, ThePassReportsEachNoteItPuts) {
  // One record's three texts and the single failure the pass should report for it. The part tells
  // which of the three texts the reason's code and message belong to.
  struct Case {
    const char* plane;
    const char* striae;
    const char* sense;
    RecordFailure::Part part;
    std::string_view code;
    const char* message;
  };
  // What is accepted depends on the plane. On H the sense D is refused although it is one of the
  // four letters, and R30N is read as a quadrant azimuth, so its second character '3' is blamed
  // for not being N or S.
  const Case cases[] = {
      {"NS60E", "R30N", "X", RecordFailure::Part::Sense, ReadCode::SenseNotAccepted, "sense 'X' is not D, N, R or S"},
      {"NS60E", "R30N", "normal", RecordFailure::Part::Sense, ReadCode::SenseNotAccepted,
       "sense 'normal': the sense letters are the capitals D, N, R and S"},
      {"H", "AN30E", "D", RecordFailure::Part::Sense, ReadCode::SenseNotAccepted,
       "sense 'D' on a horizontal plane: only N or R"},
      {"H", "R30N", "N", RecordFailure::Part::Striae, ReadCode::StriaeQuadrant,
       "on a horizontal plane the striae are a quadrant azimuth (AN30E): quadrant letter '3' is not N or S"},
      {"H", "", "N", RecordFailure::Part::Striae, ReadCode::StriaeMissing, "the striae are missing"},
      {"NS6OE", "R30N", "N", RecordFailure::Part::Plane, ReadCode::PlaneNotANumber, "dip '6O' is not a number"},
      {"NS60E", "R3ON", "N", RecordFailure::Part::Striae, ReadCode::StriaeSide, "side letter 'O' is not N, E, S or W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.plane) + " " + c.striae + " " + c.sense);
    // Records are numbered from 1 and entry 0 stays unused, so one record takes a table of two.
    RecordTable records(2);
    records[1].PlaneText = c.plane;
    records[1].StriaeText = c.striae;
    records[1].Sense = c.sense;
    // The copy must be taken before the first conversion, because the pass writes its results into
    // the table it is given. Both runs then start from the same texts, and comparing them shows
    // that asking for a report leaves the remark and the validity as they are.
    RecordTable unreported = records;
    ConversionReport report;
    ConvertRecords(records, 1, Options{}, &report);
    ConvertRecords(unreported, 1, Options{});
    EXPECT_EQ(records[1].Remark, unreported[1].Remark);
    EXPECT_EQ(records[1].StriaeValid, unreported[1].StriaeValid);
    // Fatal, because the lines below read the first entry. The exact count also shows that a bad
    // plane such as NS6OE yields one failure, with none added for the striae that depend on it.
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].recordNumber, 1);
    EXPECT_EQ(report.failures[0].part, c.part);
    EXPECT_EQ(report.failures[0].reason.code, c.code);
    EXPECT_EQ(report.failures[0].reason.message, c.message);
  }
}

// The misfit is the angle between the measured line and the plane, so only a trend/plunge token
// has one. A rake is given within the plane and leaves nothing to measure.
TEST(ReadFailure, ThePassKeepsTheMisfitItMeasured) {
  RecordTable records(3);
  // The first pair is spelled out so that the element type of the list can be deduced; the plain
  // braces after it then convert to that type.
  for (auto [i, striae] : {std::pair{1, "30/40"}, {2, "R30N"}}) {
    records[i].PlaneText = "NS60E";
    records[i].StriaeText = striae;
    records[i].Sense = "N";
  }
  ConversionReport report;
  ConvertRecords(records, 2, Options{}, &report);
  EXPECT_NEAR(records[1].Misfit, 0.5908, 1e-4);
  // Compared exactly, since this is a fixed marker for "none" and not a computed angle.
  EXPECT_EQ(records[2].Misfit, NoMisfit);
  EXPECT_TRUE(report.failures.empty());
}

}  // namespace
}  // namespace kelvane
