// The numbers of other programs' files, kept as the decimals they show, and
// the field-book tokens written from them, which the field book's readers
// read back as those numbers.

#include <gtest/gtest.h>

#include <cmath>

#include "conversion/PlaneNotations.h"
#include "conversion/StriaeNotations.h"
#include "import/FieldBookWriter.h"
#include "import/SlipFromRake.h"
#include "kinematics/Rake.h"

namespace kelvane {
namespace {

TEST(ForeignNumber, ReadsPlainDecimalsExactly) {
  const std::pair<const char*, const char*> cases[] = {
      {"130.9", "130.9"},   {"  58.90 ", "58.9"},  {"-84.72", "-84.72"}, {"+5", "5"},
      {"0.010", "0.01"},    {".5", "0.5"},         {"5.", "5"},          {"1.3e2", "130"},
      {"1.25E-1", "0.125"}, {"0.1234567894", "0.123456789"},             {"0.1234567895", "0.12345679"},
      {"360", "360"},
  };
  for (const auto& [text, shown] : cases) {
    const auto number = ReadForeignNumber(text);
    ASSERT_TRUE(number) << text;
    EXPECT_EQ(NumberText(*number), shown) << text;
  }
  for (const char* text : {"", "-", ".", "12a", "1,5", "1.2.3", "NaN", "inf", "0x10", "1e", "1000000000", "9 9"})
    EXPECT_FALSE(ReadForeignNumber(text)) << text;
  EXPECT_EQ(NumberText(*ReadForeignNumber("120,5", true), ','), "120,5");
  EXPECT_EQ(NumberText(*ShortestNumber(58.899999999999999)), "58.9");
}

TEST(ForeignNumber, SumsAndDifferencesAreExact) {
  const auto a = *ReadForeignNumber("130.9"), b = *ReadForeignNumber("0.05");
  EXPECT_EQ(NumberText(Difference(a, WholeNumber(90))), "40.9");
  EXPECT_EQ(NumberText(Sum(a, b)), "130.95");
  EXPECT_EQ(NumberText(Difference(WholeNumber(90), b)), "89.95");
  EXPECT_LT(Compare(b, a), 0);
  EXPECT_EQ(Compare(*ReadForeignNumber("90.00"), WholeNumber(90)), 0);
}

// Every quarter of dip directions and their edges: the plane token reads
// back as the numbers it was written from, within single precision.
TEST(FieldBookTokens, QuadrantPlaneReadsBackAsItsNumbers) {
  const std::pair<const char*, const char*> planes[] = {
      {"0", "N90W60NE"},          {"0.01", "N89.99W0.01NE"},   {"45.5", "N44.5W45.5NE"}, {"90", "N0E60SE"},
      {"130.9", "N40.9E58.9SE"},  {"180", "N90W60SW"},         {"269.99", "N0.01W60SW"}, {"270", "N0E60NW"},
      {"359.99", "N89.99E90NW"},
  };
  const char* dips[] = {"60", "0.01", "45.5", "60", "58.9", "60", "60", "60", "90"};
  for (std::size_t i = 0; i < std::size(planes); ++i) {
    const auto dd = *ReadForeignNumber(planes[i].first), dip = *ReadForeignNumber(dips[i]);
    const std::string token = QuadrantPlane(dd, dip);
    EXPECT_EQ(token, planes[i].second);
    float dipDirection = -1, readDip = -1;
    ASSERT_TRUE(ReadFaultPlane(token, dipDirection, readDip)) << token;
    EXPECT_NEAR(dipDirection, dd.Value(), 1e-4) << token;
    EXPECT_NEAR(readDip, dip.Value(), 1e-5) << token;
  }
}

TEST(FieldBookTokens, QuadrantAzimuthReadsBackAsItsTrend) {
  for (const char* text : {"0", "30", "90", "130.9", "180", "200.25", "270", "300", "359.99"}) {
    const auto trend = *ReadForeignNumber(text);
    const std::string token = QuadrantAzimuth(trend);
    StriaeReading read;
    ASSERT_TRUE(ReadStriae(token, 0, 0, StriaeSettings{}, read)) << token;
    EXPECT_NEAR(read.trend, trend.Value(), 1e-4) << token;
  }
}

// The inverse of the exports' rake rule: the rake computed back from the
// line and the sense is the rake, and the sense is the one its larger
// component names.
TEST(SlipFromRake, GivesTheLineAndTheSenseOfTheRake) {
  for (const auto& [dd, dip] : {std::pair{120.0, 60.0}, {90.0, 80.0}, {200.0, 35.0}, {0.0, 90.0}, {300.0, 1.0}}) {
    for (double rake = -180 + 7.5; rake <= 180; rake += 7.5) {
      const RakeSlip slip = SlipOfRake(dd, dip, rake);
      const char sense[] = {slip.sense, '\0'};
      const auto back = Rake({dd, dip}, slip.line.trend, slip.line.plunge, sense);
      ASSERT_TRUE(back) << dd << "/" << dip << " rake " << rake;
      EXPECT_NEAR(*back, rake, 1e-9) << dd << "/" << dip;
      EXPECT_GE(slip.line.plunge, 0);
      const double along = std::fabs(std::cos(rake * M_PI / 180)), up = std::fabs(std::sin(rake * M_PI / 180));
      const char expected = up >= along ? (rake > 0 ? 'R' : 'N') : (std::fabs(rake) < 90 ? 'S' : 'D');
      EXPECT_EQ(slip.sense, expected) << rake;
    }
  }
  // The values the exports' rule is checked on: striae 130.9/58.9 lie in 120/60 within 0.1 degree.
  const RakeSlip reverse = SlipOfRake(120, 60, 84.39);
  EXPECT_NEAR(reverse.line.trend, 130.9, 0.3);
  EXPECT_NEAR(reverse.line.plunge, 58.9, 0.7);
  EXPECT_EQ(reverse.sense, 'R');
}

// SG2PS's pitch with a compass letter, on the values FORMATS.md checks.
TEST(SlipFromRake, PitchIsMeasuredFromTheStrikeEndNearTheCompassLetter) {
  const struct {
    double dd, dip, pitch;
    const char* compass;
    double trend, plunge;
  } cases[] = {{90, 80, 10, "N", 1.75, 9.85}, {120, 60, 84.7, "NNE", 109.5, 59.6}, {120, 60, 84.7, "SSW", 130.5, 59.6}};
  for (const auto& c : cases) {
    const auto line = LineOfPitch(c.dd, c.dip, c.pitch, *CompassAzimuth(c.compass));
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->trend, c.trend, 0.05) << c.compass;
    EXPECT_NEAR(line->plunge, c.plunge, 0.05) << c.compass;
  }
  EXPECT_FALSE(LineOfPitch(90, 60, 30, *CompassAzimuth("E")));  // across the strike
  EXPECT_TRUE(LineOfPitch(90, 60, 90, *CompassAzimuth("E")));   // the dip line needs no end
  EXPECT_FALSE(CompassAzimuth("NEN"));
}

}  // namespace
}  // namespace kelvane
