/*
 * Checks how a written fault plane becomes a dip direction and a dip in degrees. ReadFaultPlane
 * tells the notations apart and has one reader for strikes along NS, one for EW and one for
 * quadrant bearings such as N30E60S, which can also be called directly. Each returns false for a
 * token it cannot read and otherwise fills two output arguments. ExpectPlane and ExpectUnreadable
 * run the tables of tokens through ReadFaultPlane.
 */
#include <gtest/gtest.h>

#include "conversion/AngleArithmetic.h"
#include "conversion/Letters.h"
#include "conversion/PlaneNotations.h"

namespace kelvane {
namespace {

struct PlaneCase {
  const char* token;
  float dipDirection, dip;
};

// Plane readings are sums of the token's numbers: exact.
void ExpectPlane(const PlaneCase& c) {
  SCOPED_TRACE(c.token);
  // Starts at -1, which no case expects, so an output left unwritten shows up as a mismatch.
  float dipDirection = -1, dip = -1;
  ASSERT_TRUE(ReadFaultPlane(c.token, dipDirection, dip));
  EXPECT_EQ(dipDirection, c.dipDirection);
  EXPECT_EQ(dip, c.dip);
}

void ExpectUnreadable(const char* token) {
  SCOPED_TRACE(token);
  float dipDirection = 0, dip = 0;
  EXPECT_FALSE(ReadFaultPlane(token, dipDirection, dip));
}

TEST(PlaneNotations, StrikeAlongAnAxis) {
  // The side letter alone gives the dip direction: E 90, W 270, N 0, S 180. The dip may go up to
  // 180 here. In "NS1E2E" the number is 1E2, so the dip is 100 and the last E is the side.
  const PlaneCase cases[] = {{"NS60E", 90, 60},  {"ns45w", 270, 45},  {"NS7.5E", 90, 7.5f}, {"NS120W", 270, 120},
                             {"NS1E2E", 90, 100}, {"EW30N", 0, 30},   {"EW75S", 180, 75},   {"ew75s", 180, 75},
                             {"NS0E", 90, 0},     {"NS180W", 270, 180}, {"NS.E", 90, 0},    {"NS+5W", 270, 5}};
  for (const PlaneCase& c : cases) ExpectPlane(c);
}

TEST(PlaneNotations, QuadrantBearing) {
  // A strike towards W counts as negative, and the side adds 90 or 270. N30E60S gives 30 + 90 =
  // 120, N45W30SW gives -45 + 270 = 225, and N90E45N gives 90 + 270 = 360, reduced to 0. A leading
  // S is read as if it were N.
  const PlaneCase cases[] = {
      {"N30E60S", 120, 60},   {"N30E60NW", 300, 60}, {"N5E8W", 275, 8},      {"N45W30SW", 225, 30},
      {"n30w45ne", 60, 45},   {"N90E45N", 0, 45},    {"N.5E60S", 90.5f, 60}, {"S30E60S", 120, 60},
      {"N0W30N", 90, 30},     {"N0E30N", 270, 30},   {"N30E60SE", 120, 60},  {"N30E60E", 120, 60},
      {"N30E60N", 300, 60},   {"N30E60W", 300, 60},  {"N30W60S", 240, 60},   {"N30W60W", 240, 60},
      {"N30W60E", 60, 60},    {"n30e60s", 120, 60},  {"N90E45S", 180, 45},   {"N0E0S", 90, 0},
  };
  for (const PlaneCase& c : cases) ExpectPlane(c);
}

TEST(PlaneNotations, VerticalQuadrantBearing) {
  // Neither range-tested nor reduced.
  const PlaneCase cases[] = {{"N20EV", 290, 90},  {"N20WV", 70, 90},       {"N20E45V", 290, 90},
                             {"N90EV", 360, 90},  {"N99EV", 369, 90},      {"N30EABCDEV", 300, 90},
                             {"n20ev", 290, 90}};
  for (const PlaneCase& c : cases) ExpectPlane(c);
}

// A decimal part in the strike and the dip, read with the same arithmetic
// as whole numbers: an inclined quadrant plane's dip direction is the sum in
// extended precision, reduced as WrapAngle reduces it.
float Inclined(float strike, long double offset, int sign = 1) {
  // The two added turns do not change the direction. For N4.5W6.5SW the sum is -4.5 + 270 + 720 =
  // 985.5, which reduces to 265.5.
  return WrapAngle(static_cast<float>(sign * static_cast<long double>(strike) + offset + 720.0L), 360.0f);
}

TEST(PlaneNotations, DecimalStrikeAndDip) {
  const PlaneCase cases[] = {
      {"NS45.5E", 90, 45.5f},
      {"NS60.25W", 270, 60.25f},
      {"EW7.125N", 0, 7.125f},
      {"NS100.E", 90, 100},
      {"N40.9E58.9SE", Inclined(40.9f, 90), 58.9f},
      {"N40.9E58.9NW", Inclined(40.9f, 270), 58.9f},
      {"N4.5W6.5SW", Inclined(4.5f, 270, -1), 6.5f},
      {"N89.99W0.01NE", Inclined(89.99f, 90, -1), 0.01f},
      {"N40.E60.S", 130, 60},
      {"N.55E60S", Inclined(0.55f, 90), 60},
      {"N5.25E6.125S", Inclined(5.25f, 90), 6.125f},
      {"N40.9EV", static_cast<float>(40.9f + 270.0L), 90},
      {"N12.3456E12.3456SE", Inclined(12.3456f, 90), 12.3456f},
  };
  for (const PlaneCase& c : cases) ExpectPlane(c);
  // The same value whether written with a decimal part or as a whole number.
  for (const auto& [decimal, whole] : {std::pair{"N30.0E60.00SE", "N30E60SE"}, {"NS60.0E", "NS60E"},
                                       {"N90.0EV", "N90EV"}, {"N0.0W30.0N", "N0W30N"}}) {
    // The two pairs start with different values, so outputs that neither call wrote could not pass
    // as equal.
    float d1 = 0, p1 = 0, d2 = 1, p2 = 1;
    ASSERT_TRUE(ReadFaultPlane(decimal, d1, p1)) << decimal;
    ASSERT_TRUE(ReadFaultPlane(whole, d2, p2)) << whole;
    EXPECT_EQ(d1, d2) << decimal;
    EXPECT_EQ(p1, p2) << decimal;
  }
}

TEST(PlaneNotations, Unreadable) {
  // Among these are dips beyond the limit of their notation (NS181W, N30E100S), a strike above 90
  // on an inclined plane (N99E45S), which the vertical form would accept, and a side that lies
  // along the strike (N30E60SW).
  const char* tokens[] = {"NS1234.5E", "NS45.5.5E", "NS.1E2E", "N30E5.5.5S", "N30.5.5E60S", "N123E45S",
                          "N99.5E45S", "N30.5EABCDEFV", "NS60",     "NS181W",   "N30E60SW", "N30E100S", "N30E",   "N-5E60S",
                          "N99E45S", "N30EABCDEFV", "H",     "",         "NS",       "NSE",    "EW30E",
                          "NS-1E",   "NXYEV",    "N30X60S",  "N30E60",   "N30E6OS",  "N30E60X", "EW1000N",
                          "N"};
  for (const char* token : tokens) ExpectUnreadable(token);
}

TEST(PlaneNotations, LetterTestCountsAsciiLettersOnly) {
  // Bytes from 128 up are never letters, whatever a code page says of them.
  int letters = 0;
  for (int byte = 0; byte < 256; ++byte) letters += IsLetter(static_cast<char>(byte)) ? 1 : 0;
  // 26 capital and 26 small letters over all 256 byte values.
  EXPECT_EQ(letters, 52);
  EXPECT_FALSE(IsLetter('\xC9'));
  EXPECT_FALSE(IsLetter('\0'));
}

TEST(PlaneNotations, ReadersCanBeCalledDirectly) {
  float dipDirection = 0, dip = 0;
  EXPECT_TRUE(ReadStrikeNS("NS60E", dipDirection, dip));
  EXPECT_EQ(dipDirection, 90.0f);
  EXPECT_TRUE(ReadStrikeEW("EW30S", dipDirection, dip));
  EXPECT_EQ(dipDirection, 180.0f);
  EXPECT_TRUE(ReadStrikeQuadrant("N30E60S", dipDirection, dip));
  EXPECT_EQ(dipDirection, 120.0f);
  // A token starting "NS" is never tried as a quadrant bearing.
  EXPECT_FALSE(ReadFaultPlane("NS60", dipDirection, dip));
}

}  // namespace
}  // namespace kelvane
