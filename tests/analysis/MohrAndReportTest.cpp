/*
 * Checks the points and circles of the Mohr diagram, and the text, JSON and summary written from a
 * stress analysis. The Mohr tests invert synthetic faults or set up a solution by hand and compare
 * the result with geometry. The report tests load a file into a FaultDocument, pass its records
 * through AnalyseStress and compare what the writers return with golden files or literal text.
 * Record tables filled in memory cover the case in which too few faults take part and there is no
 * solution.
 */
#include <gtest/gtest.h>

#include "SyntheticFaults.h"
#include "analysis/StressReport.h"
#include "document/FaultDocument.h"

namespace kelvane {
namespace {

TEST(Mohr, PointsLieBetweenTheCircles) {
  synthetic::Random random(7);
  const RecordTable records = synthetic::FaultsOf(synthetic::RandomStress(random), 40, random, 10);
  const auto slips = SlipsOf(CollectFaults(records, 40));
  const auto solution = InvertStress(slips, InversionMethod::BestFit);
  const MohrData mohr = MohrOf(*solution, slips);
  ASSERT_EQ(mohr.points.size(), slips.size());
  auto inside = [](const MohrPoint& p, const MohrCircle& c) {
    return std::hypot(p.normal - c.centre, p.shear) <= c.radius + 1e-12;
  };
  for (const MohrPoint& p : mohr.points) {
    EXPECT_TRUE(inside(p, mohr.circles[0]));
    // A point on the rim of a small circle is allowed, as rounding can put it on either side; it
    // fails only when it lies deeper than 1e-9 inside.
    EXPECT_FALSE(inside(p, mohr.circles[1]) && std::hypot(p.normal - mohr.circles[1].centre, p.shear) <
                                                    mohr.circles[1].radius - 1e-9);
    EXPECT_FALSE(std::hypot(p.normal - mohr.circles[2].centre, p.shear) < mohr.circles[2].radius - 1e-9);
    EXPECT_GE(p.shear, 0);
  }
}

TEST(Mohr, HasTheCheckedValuesOfAPlaneAt45DegreesFromSigma1) {
  // sigma1 vertical, sigma3 east-west, phi 0.4: the plane 090/45 has normal stress 1/2, shear 1/2.
  StressSolution solution;
  // The axes are given in the order sigma1, sigma2, sigma3, with magnitudes scaled to 1, phi and
  // 0.
  solution.axes = {SpaceVector{0, 0, -1}, SpaceVector{0, 1, 0}, SpaceVector{1, 0, 0}};
  solution.phi = 0.4;
  const FaultSlip fault{HangingWallNormal(90, 45), LineVector(90, 45)};
  const MohrData mohr = MohrOf(solution, std::span(&fault, 1));
  // The normal is 45 degrees from both sigma1 and sigma3, so the normal stress is 0.5 * 1 + 0.5 *
  // 0 = 0.5 and the shear sqrt(0.5 - 0.25) = 0.5.
  EXPECT_NEAR(mohr.points[0].normal, 0.5, 1e-12);
  EXPECT_NEAR(mohr.points[0].shear, 0.5, 1e-12);
  // Circle 1 spans sigma2 to sigma1, with its centre at (0.4 + 1) / 2 = 0.7; circle 2 spans 0 to
  // 0.4, so its radius is 0.2.
  EXPECT_NEAR(mohr.circles[1].centre, 0.7, 1e-12);
  EXPECT_NEAR(mohr.circles[2].radius, 0.2, 1e-12);
}

StressAnalysis DixieValley(int resamples) {
  FaultDocument document;
  // EXPECT, because ASSERT returns without a value and cannot stand in a function that returns
  // one.
  EXPECT_TRUE(document.Load(ANALYSIS_DATA "/report/input.txt", Options{}).Loaded());
  return AnalyseStress(document.Records(), document.FaultCount(), {InversionMethod::Linear, resamples, 5, {}}, 2);
}

std::string Golden(const char* name) {
  // A file that cannot be opened gives an empty string, so the comparison fails and shows the
  // report. Binary mode keeps line ends as they are.
  FILE* file = std::fopen((std::string(ANALYSIS_DATA "/report/") + name).c_str(), "rb");
  std::string bytes;
  if (!file) return bytes;
  // c is an int so that the byte 0xFF stays distinct from EOF.
  for (int c; (c = std::fgetc(file)) != EOF;) bytes += static_cast<char>(c);
  std::fclose(file);
  return bytes;
}

// The Dixie Valley faults with two records that take no part, written as the golden reports.
TEST(StressReport, TextAndJsonMatchTheirGoldenFiles) {
  // The golden files belong to 200 resamples and the seed in DixieValley; changing either changes
  // the confidence figures in them.
  const StressAnalysis analysis = DixieValley(200);
  EXPECT_EQ(StressReportText(analysis), Golden("expected.txt"));
  EXPECT_EQ(StressReportJson(analysis), Golden("expected.json"));
  EXPECT_EQ(StressReportFor("a/B.JSON", analysis), StressReportJson(analysis));
  // Only the last extension counts, and case does not matter.
  EXPECT_EQ(StressReportFor("b.json.txt", analysis), StressReportText(analysis));
}

TEST(StressReport, SaysWhyThereIsNoSolution) {
  // Faults are numbered from 1; entry 0 of the table is a filler that is not counted.
  RecordTable records(1);
  records.push_back({});  // nothing read
  const StressAnalysis analysis = AnalyseStress(records, 1, {});
  EXPECT_NE(StressReportText(analysis).find("No solution: 0 faults take part; the inversion needs at least 4"),
            std::string::npos);
  const std::string json = StressReportJson(analysis);
  EXPECT_NE(json.find("\"problem\": \"0 faults take part; the inversion needs at least 4\""), std::string::npos);
  EXPECT_NE(json.find("{\"line\": 1, \"record\": 1, \"reason\": \"plane not read\"}"), std::string::npos);
  EXPECT_EQ(json.find("sigma1"), std::string::npos);
}

TEST(StressReport, WritesNumbersWithAFullStopAndNoNegativeZero) {
  // Rounding to two places would leave "-0.00"; the sign goes only when nothing but zeros remain.
  EXPECT_EQ(FixedText(-0.001, 2), "0.00");
  EXPECT_EQ(FixedText(12.345678, 4), "12.3457");
  EXPECT_EQ(FixedText(-3.5, 1), "-3.5");
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

TEST(StressSummary, NamesTheLeftOutLinesAxesPhiAndMisfit) {
  const StressAnalysis analysis = DixieValley(50);
  // The axis angles and the limits of phi are formatted from the analysis itself, so for them only
  // the place and the number of decimals are checked. The other figures are literal.
  EXPECT_EQ(StressSummary(analysis),
            "Faults used: 9, left out: 2 (line 6: sense not N, R, D or S; line 7: striae not read)\n"
            "Method: linear (Michael)\n"
            "\u03C31 118.1/73.0 \u00B1" + FixedText(analysis.confidence->axisAngles[0], 1) + "\u00B0\n\u03C32 238.4/8.8 \u00B1" +
                FixedText(analysis.confidence->axisAngles[1], 1) + "\u00B0\n\u03C33 330.7/14.5 \u00B1" +
                FixedText(analysis.confidence->axisAngles[2], 1) + "\u00B0\n"
            "\u03A6 0.216 (95 %: " + FixedText(analysis.confidence->phiLow, 3) + " to " +
                FixedText(analysis.confidence->phiHigh, 3) + "), R = 1 \u2212 \u03A6 = 0.784\n"
            "Bootstrap: 49 of 50 resamples kept (1 dropped: fewer than 4 distinct faults drawn)\n"
            "Misfit: mean 3.4\u00B0, RMS 4.6\u00B0\n"
            "Regime NF, R\u2032 0.22, SHmax 70\u00B0 (45\u201383\u00B0, B)");
  RecordTable records(7);
  for (int i = 1; i <= 6; ++i) records[static_cast<std::size_t>(i)].LineIndex = i;
  EXPECT_EQ(StressSummary(AnalyseStress(records, 6, {})),
            "Faults used: 0, left out: 6 (line 2: plane not read; line 3: plane not read; line 4: plane not read; "
            "line 5: plane not read; line 6: plane not read; and 1 more)\n"
            "Method: best fit\n"
            "No stress: 0 faults take part; the inversion needs at least 4");
  // The window lists every record left out apart, one a line, and names none in the summary.
  const StressAnalysis none = AnalyseStress(records, 6, {});
  EXPECT_TRUE(StressSummary(none, 0).starts_with("Faults used: 0, left out: 6\nMethod: best fit\n"));
  // Unlike the summary, which names five and counts the rest, this list has no limit, and its last
  // line ends with a newline too.
  EXPECT_EQ(LeftOutList(none), "line 2: plane not read\nline 3: plane not read\nline 4: plane not read\n"
                               "line 5: plane not read\nline 6: plane not read\nline 7: plane not read\n");
}

}  // namespace
}  // namespace kelvane
