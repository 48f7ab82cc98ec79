/*
 * Checks reading a striae token on a plane given by dip direction and dip, for the four notations:
 * plunge with a side, quadrant azimuth, trend/plunge and rake. Tokens go through the one entry,
 * ReadStriae, which picks the notation and returns trend, plunge and misfit. Tables of worked
 * values are compared both as numbers and as displayed text, and each notation has a table of
 * tokens to refuse. Projection onto the plane is a setting that matters for trend/plunge only;
 * there the misfit is measured either way.
 */
#include <gtest/gtest.h>

#include "conversion/AngleArithmetic.h"
#include "conversion/StriaeNotations.h"

namespace kelvane {
namespace {

// Worked values are known to four decimals.
constexpr double AngleTolerance = 1e-4;

// Expected angles are doubles, while the reading is in single precision, hence the tolerance. The
// shown texts are checked as well, because a tiny error near a rounding boundary could pass as a
// number and still display differently.
struct StriaeCase {
  const char* token;
  float dipDirection, dip;
  double trend, plunge;
  const char* shownTrend;   // with one decimal
  const char* shownPlunge;
};

// The expected misfit is the angle between the line as read and the plane. Rows that differ only
// in the projection switch therefore share one misfit but not one line.
struct TrendPlungeCase {
  StriaeCase striae;
  bool project;
  double misfit;
  const char* shownMisfit;
};

void ExpectReading(const StriaeCase& c, const StriaeReading& out) {
  EXPECT_NEAR(out.trend, c.trend, AngleTolerance);
  EXPECT_NEAR(out.plunge, c.plunge, AngleTolerance);
  EXPECT_EQ(AngleText(out.trend, 1, '.'), c.shownTrend);
  EXPECT_EQ(AngleText(out.plunge, 1, '.'), c.shownPlunge);
}

// A rake, plunge or azimuth token: read through the entry, no misfit.
void ExpectStriae(const StriaeCase& c) {
  SCOPED_TRACE(testing::Message() << c.token << " on " << c.dipDirection << "/" << c.dip);
  StriaeReading out;
  ASSERT_TRUE(ReadStriae(c.token, c.dipDirection, c.dip, StriaeSettings{}, out));
  ExpectReading(c, out);
  // A negative misfit means that none was measured.
  EXPECT_LT(out.misfit, 0.0f);
}

void ExpectTrendPlunge(const TrendPlungeCase& c) {
  SCOPED_TRACE(testing::Message() << c.striae.token << " on " << c.striae.dipDirection << "/" << c.striae.dip
                                  << (c.project ? " projected" : ""));
  StriaeReading out;
  ASSERT_TRUE(ReadStriae(c.striae.token, c.striae.dipDirection, c.striae.dip, StriaeSettings{c.project, '.'}, out));
  ExpectReading(c.striae, out);
  EXPECT_NEAR(out.misfit, c.misfit, AngleTolerance);
  EXPECT_EQ(AngleText(out.misfit, 1, '.'), c.shownMisfit);
}

struct UnreadableCase {
  const char* token;
  float dipDirection, dip;
};

// Projection is on unless a caller says otherwise, which the pole of a plane needs in order to be
// refused.
void ExpectUnreadable(const UnreadableCase& c, bool project = true) {
  SCOPED_TRACE(testing::Message() << c.token << " on " << c.dipDirection << "/" << c.dip);
  StriaeReading out;
  EXPECT_FALSE(ReadStriae(c.token, c.dipDirection, c.dip, StriaeSettings{project, '.'}, out));
}

TEST(StriaePlunge, WorkedExamples) {
  // P30N on 90/60: the line lies asin(tan 30 / tan 60) = 19.4712 degrees from the strike, so it
  // trends 19.4712 from the north end and 160.5288 from the south end. A negative plunge goes to
  // the other side of that end, 340.5288. Dip directions 0 and 360 are the same plane, yet with an
  // east-west strike N picks opposite ends for them.
  const StriaeCase cases[] = {
      {"P30N", 90, 60, 19.4712, 30, "19.5", "30.0"},     {"P30S", 90, 60, 160.5288, 30, "160.5", "30.0"},
      {"P60N", 90, 60, 90, 60, "90.0", "60.0"},           {"P0N", 90, 60, 0, 0, "0.0", "0.0"},
      {"P30E", 300, 45, 354.7356, 30, "354.7", "30.0"},   {"P30N", 300, 45, 354.7356, 30, "354.7", "30.0"},
      {"P30W", 300, 45, 245.2644, 30, "245.3", "30.0"},   {"P30N", 0, 60, 289.4712, 30, "289.5", "30.0"},
      {"P30N", 360, 60, 70.5288, 30, "70.5", "30.0"},     {"P30.5E", 210, 70, 132.3800, 30.5, "132.4", "30.5"},
      {"P30N", 90, 90, 0, 30, "0.0", "30.0"},             {"P-30N", 90, 60, 340.5288, -30, "340.5", "-30.0"},
  };
  for (const StriaeCase& c : cases) ExpectStriae(c);
}

// On a horizontal plane even a plunge of 0 is refused, since no strike exists to measure from.
TEST(StriaePlunge, Unreadable) {
  // Steeper than the dip, a horizontal plane, a bad letter or number, too large for single.
  const UnreadableCase cases[] = {{"P70N", 90, 60}, {"P30N", 90, 0}, {"P0N", 90, 0},  {"P30X", 90, 60},
                                  {"P3ON", 90, 60}, {"PN", 90, 60},  {"P", 90, 60},  {"p30n", 90, 60},
                                  {"P30n", 90, 60}, {"P1E39N", 90, 60}};
  for (const UnreadableCase& c : cases) ExpectUnreadable(c);
}

TEST(StriaeAzimuth, WorkedExamples) {
  // An azimuth up an inclined plane's dip is turned to its downward end
  // (AN30W and AS30W on 90/60); azimuths down the dip are not reduced.
  const StriaeCase cases[] = {
      {"AN30E", 90, 60, 30, 40.8934, "30.0", "40.9"},       {"AS30E", 90, 60, 150, 40.8934, "150.0", "40.9"},
      {"AS30W", 90, 60, 30, 40.8934, "30.0", "40.9"},       {"AN30W", 90, 60, 150, 40.8934, "150.0", "40.9"},
      {"AN90E", 90, 60, 90, 60, "90.0", "60.0"},            {"AN0E", 90, 60, 0, 0, "0.0", "0.0"},
      {"AN120E", 90, 60, 120, 56.3099, "120.0", "56.3"},    {"AS45E", 200, 35, 135, 16.4846, "135.0", "16.5"},
      {"AN10.5W", 30, 20, 349.5, 15.4702, "349.5", "15.5"}, {"AN30E", 0, 0, 30, 0, "30.0", "0.0"},
      {"AN400E", 90, 60, 400, 48.0699, "400.0", "48.1"},    {"AN-10E", 90, 60, 170, 16.7396, "170.0", "16.7"},
      {"AN120E", 0, 0, 120, 0, "120.0", "0.0"},             {"AS30W", 0, 0, 210, 0, "210.0", "0.0"},
  };
  for (const StriaeCase& c : cases) ExpectStriae(c);
}

// The strike of this plane runs along 20 and 200. Any other azimuth cannot lie in a vertical plane
// unless the line is vertical too, which gives a plunge of 90.
TEST(StriaeAzimuth, VerticalPlaneGivesPlusNinetyOffTheStrike) {
  const StriaeCase cases[] = {
      {"AN30E", 290, 90, 30, 90, "30.0", "90.0"},
      {"AN20E", 290, 90, 20, 0, "20.0", "0.0"},  // along the strike
      {"AS20W", 290, 90, 200, 0, "200.0", "0.0"},
  };
  for (const StriaeCase& c : cases) ExpectStriae(c);
}

// The result has to be exactly 0 here; an arc cosine of a value above 1 would give NaN instead.
TEST(StriaeAzimuth, AlongTheStrikeGivesZeroPlunge) {
  // The rounded cosine between 25 and 385 comes out above 1.
  ExpectStriae({"AN25E", 295, 40, 25, 0, "25.0", "0.0"});
}

TEST(StriaeAzimuth, Unreadable) {
  const UnreadableCase cases[] = {{"AE30N", 90, 60}, {"AN30N", 90, 60},  {"AX30E", 90, 60}, {"AN3X0E", 90, 60},
                                  {"A", 90, 60},     {"AN", 90, 60},     {"ANE", 90, 60},   {"an30e", 90, 60},
                                  {"AW30E", 90, 60}, {"AN1E39E", 90, 60}, {"AN30e", 90, 60}};
  for (const UnreadableCase& c : cases) ExpectUnreadable(c);
}

TEST(StriaeTrendPlunge, WorkedExamples) {
  const TrendPlungeCase cases[] = {
      {{"30/40", 90, 60, 30, 40, "30.0", "40.0"}, false, 0.5908, "0.6"},
      {{"30/40", 90, 60, 29.4181, 40.3894, "29.4", "40.4"}, true, 0.5908, "0.6"},
      {{"100/45", 120, 30, 100, 45, "100.0", "45.0"}, false, 16.2686, "16.3"},
      {{"100/45", 120, 30, 103.2690, 28.9386, "103.3", "28.9"}, true, 16.2686, "16.3"},
      {{"45/30", 135, 60, 59.0363, 22.7865, "59.0", "22.8"}, true, 14.4775, "14.5"},
      {{"200/20", 90, 60, 175.6125, 7.5479, "175.6", "7.5"}, true, 26.7017, "26.7"},
      {{"400/10", 90, 60, 400, 10, "400.0", "10.0"}, false, 27.4768, "27.5"},
      {{"400/10", 90, 60, 17.1943, 27.1134, "17.2", "27.1"}, true, 27.4768, "27.5"},
      {{"120/30", 120, 30, 120, 30, "120.0", "30.0"}, false, 0, "0.0"},
      {{"120/30", 120, 30, 120, 30, "120.0", "30.0"}, true, 0, "0.0"},
      {{"210/0", 120, 30, 210, 0, "210.0", "0.0"}, false, 0, "0.0"},
      {{"210/0", 120, 30, 210, 0, "210.0", "0.0"}, true, 0, "0.0"},
      // A horizontal line along the strike: its cosine with the plane rounds above 1.
      {{"30/0", 120, 30, 30, 0, "30.0", "0.0"}, false, 0, "0.0"},
      {{"30/0", 120, 30, 30, 0, "30.0", "0.0"}, true, 0, "0.0"},
      // The plane's own pole: no projection, misfit 90, the line kept as read.
      {{"270/30", 90, 60, 270, 30, "270.0", "30.0"}, false, 90, "90.0"},
  };
  for (const TrendPlungeCase& c : cases) ExpectTrendPlunge(c);
}

TEST(StriaeTrendPlunge, PoleOfThePlaneHasNoProjection) {
  ExpectUnreadable({"270/30", 90, 60}, true);
}

TEST(StriaeTrendPlunge, BadNumbersMakeTheStriaeUnreadable) {
  // A "/" anywhere means trend/plunge, so R30/N is no rake.
  const UnreadableCase cases[] = {{"R30/N", 90, 60}, {"/40", 90, 60},     {"30/", 90, 60},    {"30/40/50", 90, 60},
                                  {"3O/40", 90, 60}, {"E5/40", 90, 60},   {"30/4\t", 90, 60}, {"1E39/10", 90, 60},
                                  {"30/1E39", 90, 60}, {"30,5/40", 90, 60}};
  // Each token is tried with projection on and off, to show that the numbers themselves are
  // refused and not the projection.
  for (const UnreadableCase& c : cases) {
    ExpectUnreadable(c, true);
    ExpectUnreadable(c, false);
  }
}

// With ',' as separator "30,5" is 30.5, and the bare exponent letter after 40 is ignored. Blanks
// around a number are dropped, and a lone '.' counts as 0.
TEST(StriaeTrendPlunge, NumbersAreLenient) {
  StriaeReading out;
  ASSERT_TRUE(ReadStriae("30,5/40E", 90, 60, StriaeSettings{false, ','}, out));
  EXPECT_EQ(out.trend, 30.5f);
  EXPECT_EQ(out.plunge, 40.0f);
  ASSERT_TRUE(ReadStriae(" 30 /.", 90, 60, StriaeSettings{false, '.'}, out));
  EXPECT_EQ(out.trend, 30.0f);
  EXPECT_EQ(out.plunge, 0.0f);
}

TEST(StriaeRake, WorkedExamples) {
  // R30N on 90/30: the plunge is asin(sin 30 * sin 30) = 14.4775 and the trend lies atan(tan 30 *
  // cos 30) = 26.5651 degrees from the north end of the strike. ".5" is allowed because it has
  // only two characters. On a vertical plane, 0 and 360 again pick opposite ends, and the second
  // one turns the plunge negative.
  const StriaeCase cases[] = {
      {"R30N", 90, 30, 26.5651, 14.4775, "26.6", "14.5"},    {"R30E", 90, 30, 26.5651, 14.4775, "26.6", "14.5"},
      {"R30S", 90, 30, 153.4349, 14.4775, "153.4", "14.5"},  {"R5N", 90, 30, 4.3329, 2.4976, "4.3", "2.5"},
      {"R90N", 90, 30, 90, 30, "90.0", "30.0"},              {"R0N", 90, 30, 0, 0, "0.0", "0.0"},
      {"R45E", 0, 60, 63.4349, 37.7612, "63.4", "37.8"},     {"R45W", 0, 60, 296.5651, 37.7612, "296.6", "37.8"},
      {"R05W", 200, 40, 286.1658, 3.2115, "286.2", "3.2"},   {"R60S", 200, 40, 162.9955, 33.8258, "163.0", "33.8"},
      {"R30E", 315, 50, 24.6394, 22.5210, "24.6", "22.5"},   {"R.5E", 0, 60, 89.75, 0.4330, "89.8", "0.4"},
      {"R30E", 0, 90, 90, 30, "90.0", "30.0"},               {"R30E", 360, 90, 270, -30, "270.0", "-30.0"},
      {"R30NE", 90, 30, 26.5651, 14.4775, "26.6", "14.5"},
  };
  for (const StriaeCase& c : cases) ExpectStriae(c);
}

// R91N breaks the range, R100N and R5.5N the two-character limit, and R45 has nothing left to name
// a side.
TEST(StriaeRake, Unreadable) {
  const UnreadableCase cases[] = {{"R91N", 90, 30}, {"R100N", 90, 30}, {"R5.5N", 90, 30}, {"R45", 90, 30},
                                  {"R5", 90, 30},   {"R30X", 90, 30},  {"RN", 90, 30},    {"r30n", 90, 30},
                                  {"R", 90, 30},    {"R-5N", 90, 30},  {"R30n", 90, 30}};
  for (const UnreadableCase& c : cases) ExpectUnreadable(c);
}

TEST(ReadStriae, NoNotationLeavesTheOutputsUntouched) {
  for (const char* token : {"", "X30", "30", "N30E"}) {
    SCOPED_TRACE(token);
    // Distinct non-zero values, so that a reader which clears or partly fills the result before
    // refusing the token is noticed.
    StriaeReading out{1, 2, 3};
    EXPECT_FALSE(ReadStriae(token, 90, 60, StriaeSettings{}, out));
    EXPECT_EQ(out.trend, 1.0f);
    EXPECT_EQ(out.plunge, 2.0f);
    EXPECT_EQ(out.misfit, 3.0f);
  }
}

}  // namespace
}  // namespace kelvane
