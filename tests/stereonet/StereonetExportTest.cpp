/*
 * Takes a picture built from the sample fault file through SVG text, PNG bytes and files on disk.
 * The fixture loads the sample and makes a scratch folder before each test, and removes the folder
 * afterwards. The expected counts and record numbers follow from the contents of faults.txt, so
 * editing that sample means revisiting them.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SvgClasses.h"
#include "document/FaultDocument.h"
#include "stereonet/StereonetSvg.h"
#include "stereonet/raster/StereonetRaster.h"

namespace kelvane {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as written, without newline translation. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

class StereonetExportTest : public testing::Test {
 protected:
  void SetUp() override {
    // A failed load ends SetUp here and the test body is skipped. STEREONET_DATA must be a string
    // literal, since it is joined to the file name at compile time.
    ASSERT_TRUE(document_.Load(STEREONET_DATA "/faults.txt", Options{}).Loaded());
    // The process id keeps test programs running at the same time out of each other's folders.
    folder_ = fs::temp_directory_path() / ("kelvane-stereonet-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  StereonetPicture Picture(bool showNet = true) const {
    return StereonetPicture(document_.Records(), document_.FaultCount(), {ProjectionKind::EqualArea, showNet});
  }

  FaultDocument document_;
  fs::path folder_;
};

TEST_F(StereonetExportTest, WritesOneSvgCurvePerPlottedPlane) {
  StereonetPicture picture = Picture();
  // One record with a plane and striae, one with striae but no great circle, and one that is not
  // plotted at all.
  picture.SetHighlighted({2, 9, 12});
  const std::string svg = StereonetSvg(picture, 600, 500);
  const auto counts = CountSvgClasses(svg);
  // Of the 12 plotted records, the horizontal one has no curve, which leaves 11. Two lack striae,
  // which leaves 10, and one of those has no arrow, which leaves 9. A class missing from the SVG
  // makes at() throw, which also fails the test.
  EXPECT_EQ(counts.at("plane"), 11);
  EXPECT_EQ(counts.at("striae"), 10);
  EXPECT_EQ(counts.at("movement"), 2 * 9);            // a shaft and a head per arrow
  EXPECT_EQ(counts.at("plane-highlight"), 1);         // 9 is horizontal, 12 not plotted
  EXPECT_EQ(counts.at("striae-highlight"), 2);
  EXPECT_EQ(counts.at("primitive"), 1);
  EXPECT_GT(counts.at("net"), 0);
  EXPECT_NE(svg.find("width=\"600\" height=\"500\""), std::string::npos);
  // Record 13 follows the unplotted 12, so this number shows that records keep their own numbers
  // rather than their position among the plotted ones.
  EXPECT_NE(svg.find("data-record=\"13\""), std::string::npos);
}

TEST_F(StereonetExportTest, LeavesTheNetOutWhenItIsOff) {
  const auto counts = CountSvgClasses(StereonetSvg(Picture(false), 400, 400));
  // Uses count() because at() would throw for the absent class.
  EXPECT_EQ(counts.count("net"), 0u);
  EXPECT_EQ(counts.at("plane"), 11);
}

TEST_F(StereonetExportTest, RendersPngOfTheRequestedSize) {
  std::string bytes;
  ASSERT_TRUE(EncodeStereonetPng(Picture(), QSize(640, 480), bytes));
  const QImage image = QImage::fromData(QByteArray::fromStdString(bytes), "PNG");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(640, 480));
  // The primitive circle's top crosses the middle column, which is black there.
  const StereonetFrame frame = StereonetFrame::Fit(640, 480);
  // Pixel rows grow downwards, so the top of the circle is the centre minus the radius; 320 is
  // half of the width.
  const QRgb top = image.pixel(320, static_cast<int>(frame.centre.y - frame.radius));
  EXPECT_LT(qGray(top), 128);
  // The corner lies outside the circle and must be opaque white, as qRgb sets full alpha.
  EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
}

TEST_F(StereonetExportTest, ChoosesTheFormatByExtension) {
  const StereonetPicture picture = Picture();
  std::string error;
  // The upper-case extension checks that case does not matter.
  ASSERT_TRUE(ExportStereonet((folder_ / "net.SVG").string(), picture, QSize(300, 300), error)) << error;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(ReadFile(folder_ / "net.SVG").rfind("<?xml", 0), 0u);
  ASSERT_TRUE(ExportStereonet((folder_ / "net.png").string(), picture, QSize(300, 200), error)) << error;
  EXPECT_EQ(QImage((folder_ / "net.png").c_str()).size(), QSize(300, 200));
}

TEST_F(StereonetExportTest, RefusesWhatItCannotWriteAndKeepsTheOldFile) {
  const StereonetPicture picture = Picture();
  const fs::path existing = folder_ / "old.png";
  // The temporary stream closes at the end of this statement, so the text is on disk before any
  // export runs.
  std::ofstream(existing) << "keep me";
  struct Case {
    fs::path path;
    QSize size;
    std::string error;
  };
  const Case cases[] = {
      {folder_ / "net.pdf", {300, 300}, "the stereonet is written as .svg or .png"},
      {existing, {0, 300}, "the picture cannot be drawn at 0 x 300 pixels"},
      {existing, {100000, 100000},
       "the picture cannot be drawn at 100000 x 100000 pixels"},
      {folder_ / "missing" / "net.svg", {300, 300}, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    // Declared anew for each case, so a message from an earlier refusal cannot satisfy the
    // comparison.
    std::string error;
    EXPECT_FALSE(ExportStereonet(c.path.string(), picture, c.size, error));
    EXPECT_EQ(error, c.error);
  }
  // Both size cases aim at this file, so opening it for writing before checking the size would
  // have emptied it.
  EXPECT_EQ(ReadFile(existing), "keep me");
  EXPECT_FALSE(fs::exists(folder_ / "net.pdf"));
}

}  // namespace
}  // namespace kelvane
