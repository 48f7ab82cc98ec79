// The exported-fault record of single records: what each field holds, the
// plane set upright, the line turned into the lower hemisphere, rounding at
// the ends of the ranges and the reason a record is left out.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TemporaryFolder.h"
#include "export/ExportedFault.h"

namespace kelvane {
namespace {

// The exported fault of a one-line file; its texts point into the document.
struct OneFault {
  explicit OneFault(const std::string& line, const Options& options = {}) {
    const TemporaryFolder folder;
    EXPECT_TRUE(document.Load(folder.Write("one.txt", line + "\n"), options).Loaded());
    const std::vector<ExportedFault> faults = ExportFaults(document, FaultDetail::WithAxesAndProblems);
    EXPECT_EQ(faults.size(), 1u);
    if (!faults.empty()) fault = faults.front();
  }
  FaultDocument document;
  ExportedFault fault;
};

constexpr double None = -999;

struct Case {
  std::string line;
  double dipDirection, dip, strike, trend, plunge, rake;  // None where absent
  LeftOutReason reason;
};

void ExpectAngle(const char* name, bool present, double actual, double expected) {
  SCOPED_TRACE(name);
  if (expected == None) {
    EXPECT_FALSE(present);
  } else {
    ASSERT_TRUE(present);
    EXPECT_DOUBLE_EQ(actual, expected);
  }
}

void ExpectFault(const Case& c) {
  SCOPED_TRACE(c.line);
  const OneFault one(c.line);
  const ExportedFault& fault = one.fault;
  ExpectAngle("dip direction", fault.plane.has_value(), fault.plane ? fault.plane->dipDirection : 0, c.dipDirection);
  ExpectAngle("dip", fault.plane.has_value(), fault.plane ? fault.plane->dip : 0, c.dip);
  ExpectAngle("strike", fault.plane.has_value(), fault.plane ? fault.plane->strike : 0, c.strike);
  ExpectAngle("trend", fault.striae.has_value(), fault.striae ? fault.striae->trend : 0, c.trend);
  ExpectAngle("plunge", fault.striae.has_value(), fault.striae ? fault.striae->plunge : 0, c.plunge);
  ExpectAngle("rake", fault.rake.has_value(), fault.rake.value_or(0), c.rake);
  EXPECT_EQ(fault.reason, c.reason);
}

TEST(ExportedFault, WritesThePlaneUprightAndTheLineInTheLowerHemisphere) {
  const Case cases[] = {
      {"N30E60SE 120/58 N", 120, 60, 30, 120, 60, -90, LeftOutReason::None},
      // Overturned: dip 120 toward 90 is the plane dipping 60 toward 270; N stays normal.
      {"NS120E 270/80 N", 270, 60, 180, 270, 60, -90, LeftOutReason::None},
      {"NS120E R10S D", 270, 60, 180, 185.04, 8.65, 170, LeftOutReason::None},  // the upper (west) block moves north
      // The projected line points upward (304.5/-8.7): written by its lower end.
      {"N45W40NE 270/30 R", 45, 40, 315, 124.53, 8.67, 13.56, LeftOutReason::None},
      // A trend just below 360 rounds to 0, never 360.
      {"EW60N 359.999/60 N", 0, 60, 270, 0, 60, -90, LeftOutReason::None},
      // Pure right-lateral slip is +180, never -180.
      {"NS90E 180/0 D", 90, 90, 0, 180, 0, 180, LeftOutReason::None},
      // A horizontal plane takes N or R in either case.
      {"H AN30E n", 30, 0, 300, 30, 0, -90, LeftOutReason::None},
  };
  for (const Case& c : cases) ExpectFault(c);
}

TEST(ExportedFault, NamesTheFirstReasonARecordCannotBeExported) {
  const Case cases[] = {
      {"XX9 30/40 N", None, None, None, None, None, None, LeftOutReason::PlaneUnread},
      {"NS60E 9O/40 N", 90, 60, 0, None, None, None, LeftOutReason::StriaeUnread},
      {"NS60E 90/60 X", 90, 60, 0, 90, 60, None, LeftOutReason::SenseNotAccepted},
      {"H AN30E D", 30, 0, 300, 30, 0, None, LeftOutReason::SenseNotAccepted},
      // A lone token is read as the sense, and the plane is empty.
      {"NS60E", None, None, None, None, None, None, LeftOutReason::PlaneUnread},
      {"NS60E 90/60", 90, 60, 0, None, None, None, LeftOutReason::SenseNotAccepted},  // the second token as the sense
      {"XX9 9O/40 X", None, None, None, None, None, None, LeftOutReason::SenseNotAccepted},
      {"NS60E 0/0 N", 90, 60, 0, 0, 0, None, LeftOutReason::SlipUndefined},      // strike slip called normal
      {"NS60E 90/60 D", 90, 60, 0, 90, 60, None, LeftOutReason::SlipUndefined},  // dip slip called dextral
  };
  for (const Case& c : cases) ExpectFault(c);
}

TEST(ExportedFault, ReducesATrendOfAnySizeThatAReaderAccepts) {
  Options asMeasured;
  asMeasured.projectStriae = false;
  for (const char* line : {"NS60E 3E38/60 N", "NS60E -3E38/-60 N", "NS60E 720.004/60 N", "NS60E -0.001/60 N"}) {
    SCOPED_TRACE(line);
    const OneFault one(line, asMeasured);
    ASSERT_TRUE(one.fault.striae.has_value());
    EXPECT_GE(one.fault.striae->trend, 0);
    EXPECT_LT(one.fault.striae->trend, 360);
    EXPECT_EQ(one.fault.striae->plunge, 60);
  }
  EXPECT_EQ(OneFault("NS60E 720.004/60 N", asMeasured).fault.striae->trend, 0);
  EXPECT_EQ(OneFault("NS60E -0.001/60 N", asMeasured).fault.striae->trend, 0);
}

TEST(ExportedFault, OfAHorizontalPlaneDoesNotFollowTheDisplayConvention) {
  for (const auto convention : {OrientationConvention::RightHandRule, OrientationConvention::LeftHandRule}) {
    Options options;
    options.convention = convention;
    const OneFault one("H AN30E N", options);
    ASSERT_TRUE(one.fault.plane && one.fault.rake);
    EXPECT_EQ(one.fault.plane->dipDirection, 30);
    EXPECT_EQ(*one.fault.rake, -90);
  }
}

TEST(ExportedFault, KeepsTheTokensTheOwnRemarkAndTheMeasuredMisfit) {
  const OneFault one("NS60E 80/50 Normal #   site 3, \"B\"");
  const ExportedFault& measured = one.fault;
  EXPECT_EQ(measured.line, 1);
  EXPECT_EQ(measured.record, 1);
  EXPECT_EQ(measured.planeText, "NS60E");
  EXPECT_EQ(measured.striaeText, "80/50");
  EXPECT_EQ(measured.senseText, "Normal");
  EXPECT_EQ(measured.sense, 'N');
  EXPECT_EQ(measured.remark, "site 3, \"B\"");  // without the misfit note, the '#' and the blanks after it
  ASSERT_TRUE(measured.misfit.has_value());
  EXPECT_GT(*measured.misfit, 0);

  const OneFault other("NS60E R10S D");
  const ExportedFault& unmeasured = other.fault;
  EXPECT_FALSE(unmeasured.misfit.has_value());
  EXPECT_EQ(unmeasured.remark, "");
}

}  // namespace
}  // namespace kelvane
