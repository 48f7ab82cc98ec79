#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "document/FaultDocument.h"
#include "stereonet/StereonetPicture.h"

namespace kelvane {
namespace {

// The fixture's records, loaded by the core with the projection off so that
// a striae line off its plane stays off it.
class StereonetPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    Options options;
    options.projectStriae = false;
    ASSERT_TRUE(document_.Load(STEREONET_DATA "/faults.txt", options).Loaded());
  }

  StereonetPicture Picture(ProjectionKind projection, bool showNet = true) const {
    return StereonetPicture(document_.Records(), document_.FaultCount(), {projection, showNet});
  }

  const PlottedRecord& Plotted(const StereonetPicture& picture, int recordNumber) const {
    const auto& records = picture.Records();
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const PlottedRecord& r) { return r.recordNumber == recordNumber; });
    EXPECT_NE(found, records.end()) << "record " << recordNumber << " is not plotted";
    return *found;
  }

  FaultDocument document_;
};

double DistanceToCurve(PlotPoint p, const PlotPath& curve) {
  double best = INFINITY;
  for (std::size_t i = 1; i < curve.size(); ++i) {
    const PlotPoint a = curve[i - 1], b = curve[i];
    const double ax = b.x - a.x, ay = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * ax + (p.y - a.y) * ay) / (ax * ax + ay * ay), 0.0, 1.0);
    best = std::min(best, std::hypot(a.x + t * ax - p.x, a.y + t * ay - p.y));
  }
  return best;
}

// A misfit of 0, or a notation that puts the line in the plane, puts the
// striae point on the great circle (within the chords' sag); a misfit of 30
// keeps it well off.
TEST_F(StereonetPictureTest, PutsStriaeThatLieInThePlaneOnTheirGreatCircle) {
  const struct {
    int record;
    bool onCircle;
  } cases[] = {{1, true}, {2, true}, {3, true}, {4, false}, {5, true}, {6, true}, {7, true}, {8, true}};
  for (ProjectionKind projection : {ProjectionKind::EqualArea, ProjectionKind::EqualAngle}) {
    const StereonetPicture picture = Picture(projection);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "record " << c.record << " projection " << static_cast<int>(projection));
      const PlottedRecord& r = Plotted(picture, c.record);
      ASSERT_TRUE(r.striae.has_value());
      const double distance = DistanceToCurve(*r.striae, r.greatCircle);
      if (c.onCircle)
        EXPECT_LT(distance, 5e-4);
      else
        EXPECT_GT(distance, 0.1);
    }
  }
}

TEST_F(StereonetPictureTest, PlotsEveryReadPlaneAndEveryReadStriae) {
  const StereonetPicture picture = Picture(ProjectionKind::EqualArea);
  std::vector<int> numbers;
  for (const PlottedRecord& r : picture.Records()) numbers.push_back(r.recordNumber);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}));  // 12: unreadable plane
  EXPECT_EQ(picture.PlaneCount(), 11);                                           // 9: horizontal
  EXPECT_TRUE(Plotted(picture, 9).greatCircle.empty());
  EXPECT_TRUE(Plotted(picture, 9).striae.has_value());
  EXPECT_FALSE(Plotted(picture, 11).striae.has_value());  // no striae token
  EXPECT_FALSE(Plotted(picture, 13).striae.has_value());  // unreadable striae
}

TEST_F(StereonetPictureTest, DrawsAnArrowOnlyForTheFourSenses) {
  const StereonetPicture picture = Picture(ProjectionKind::EqualArea);
  for (int record : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    SCOPED_TRACE(record);
    const auto& movement = Plotted(picture, record).movement;
    ASSERT_TRUE(movement.has_value());
    EXPECT_NEAR(std::hypot(movement->x, movement->y), 1, 1e-6);
  }
  EXPECT_FALSE(Plotted(picture, 10).movement.has_value());  // sense X
  // Record 2, dextral on 90/60: south. Record 1, normal: east, away from the centre.
  EXPECT_NEAR(Plotted(picture, 2).movement->y, -1, 1e-6);
  EXPECT_NEAR(Plotted(picture, 1).movement->x, 1, 1e-6);
}

TEST_F(StereonetPictureTest, DrawsTheNetOnlyWhenAskedAndInsideThePrimitive) {
  EXPECT_TRUE(Picture(ProjectionKind::EqualArea, false).NetPaths().empty());
  for (ProjectionKind projection : {ProjectionKind::EqualArea, ProjectionKind::EqualAngle}) {
    const StereonetPicture picture = Picture(projection);
    ASSERT_FALSE(picture.NetPaths().empty());
    for (const PlotPath& path : picture.NetPaths())
      for (PlotPoint p : path) EXPECT_LE(std::hypot(p.x, p.y), 1 + 1e-6);
  }
}

TEST_F(StereonetPictureTest, FindsTheRecordNearAPosition) {
  const StereonetPicture picture = Picture(ProjectionKind::EqualArea);
  const PlotPoint striaeOf5 = *Plotted(picture, 5).striae;
  EXPECT_EQ(picture.RecordNear(striaeOf5, 0.01), 5);
  EXPECT_EQ(picture.RecordNear({striaeOf5.x + 0.005f, striaeOf5.y}, 0.01), 5);
  // The plane of record 13 (180/45) crosses the north-south diameter at its dip line.
  const PlotPoint dipLineOf13 = ProjectLine(180, 45, ProjectionKind::EqualArea);
  EXPECT_EQ(picture.RecordNear(dipLineOf13, 0.01), 13);
  EXPECT_EQ(picture.RecordNear({-0.9f, -0.9f}, 0.01), std::nullopt);  // outside the primitive
  // Records 1 and 2 share the plane 90/60: its circle gives the lower number.
  const PlotPath& circle = Plotted(picture, 2).greatCircle;
  EXPECT_EQ(picture.RecordNear(circle[CurveSegments / 4], 0.001), 1);
}

TEST(StereonetPicture, HoldsOnlyTheNetWithoutRecords) {
  const StereonetPicture picture;
  EXPECT_TRUE(picture.Records().empty());
  EXPECT_FALSE(picture.NetPaths().empty());
  EXPECT_EQ(picture.RecordNear({0, 0}, 1), std::nullopt);
}

}  // namespace
}  // namespace kelvane
