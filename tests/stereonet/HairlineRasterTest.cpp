#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>
#include <vector>

#include "document/FaultDocument.h"
#include "stereonet/raster/HairlineRaster.h"
#include "stereonet/raster/StereonetRaster.h"

namespace kelvane {
namespace {

// Black ink on a white 16 x 16 image: a pixel's ink is how far it went from
// white, 0 (untouched) to 255 (fully inked).
class HairlineRasterTest : public testing::Test {
 protected:
  HairlineRasterTest() : image_(16, 16, QImage::Format_ARGB32_Premultiplied) { image_.fill(Qt::white); }

  void Draw(const std::vector<QPointF>& points) {
    HairlineRaster raster(image_, qRgb(0, 0, 0));
    raster.Polyline(points.data(), static_cast<int>(points.size()));
  }
  int Ink(int x, int y) const { return 255 - qRed(image_.pixel(x, y)); }
  int InkedPixels() const {
    int count = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) count += Ink(x, y) > 0;
    return count;
  }

  QImage image_;
};

TEST_F(HairlineRasterTest, InksThePixelsALineRunsThrough) {
  Draw({{2, 10.5}, {8, 10.5}});  // along the middle of row 10
  for (int x = 2; x < 8; ++x) EXPECT_EQ(Ink(x, 10), 255) << x;
  EXPECT_EQ(InkedPixels(), 6);
}

TEST_F(HairlineRasterTest, SharesALineBetweenTheTwoNearestRowsOrColumns) {
  Draw({{2, 10}, {8, 10}});  // on the border of rows 9 and 10
  Draw({{12, 1}, {12, 7}});  // on the border of columns 11 and 12
  EXPECT_NEAR(Ink(4, 9), 128, 1);
  EXPECT_NEAR(Ink(4, 10), 128, 1);
  EXPECT_NEAR(Ink(11, 3), 128, 1);
  EXPECT_NEAR(Ink(12, 3), 128, 1);
  EXPECT_EQ(InkedPixels(), 2 * 6 + 2 * 6);
}

// Each column a shallow line crosses gets one pixel's worth of ink, whatever
// its direction; a joint between two segments is inked once.
TEST_F(HairlineRasterTest, InksEachColumnOnceInAnyDirection) {
  Draw({{14.5, 9.3}, {8.5, 6}, {1.5, 3.2}});
  for (int x = 2; x <= 14; ++x) {
    int column = 0;
    for (int y = 0; y < 16; ++y) column += Ink(x, y);
    EXPECT_NEAR(column, 255, 2) << x;
  }
}

TEST_F(HairlineRasterTest, ClipsToTheImageAndSkipsWhatIsNotFinite) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
  Draw({{nan, 3}, {5, 5}});
  Draw({{1, 1}, {infinity, 2}});
  EXPECT_EQ(InkedPixels(), 0);
  Draw({{-1e12, -1e12}, {1e12, 1e12}});  // the diagonal through the pixel centres
  EXPECT_EQ(Ink(0, 0), 255);
  EXPECT_EQ(Ink(15, 15), 255);
  EXPECT_EQ(InkedPixels(), 16);
}

// The painter writes hairlines straight into an image only where Qt would
// have drawn them: a clip keeps them out as it keeps out everything else.
TEST(PaintStereonet, KeepsHairlinesInsideThePaintersClip) {
  const StereonetPicture picture;  // the net alone: hairlines
  QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setClipRect(0, 0, 100, 200);
    PaintStereonet(painter, picture, StereonetFrame::Fit(200, 200), StereonetLayer::Base);
  }
  for (int y = 0; y < 200; ++y)
    for (int x = 100; x < 200; ++x) ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << ',' << y;
  EXPECT_NE(image.pixel(50, 100), qRgb(255, 255, 255));  // the net's middle parallel, left of the clip
}

}  // namespace
}  // namespace kelvane
