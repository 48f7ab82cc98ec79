// kelvane-convert --plot: the stereonet of the loaded file, run as a
// separate process without a display.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "ConverterProcess.h"
#include "SvgClasses.h"
#include "stereonet/raster/StereonetRaster.h"

namespace kelvane {
namespace {

using testing::ConverterRun;
using testing::ReadBytes;
using testing::RunConverter;
using testing::ScratchFolder;

const std::string Faults = STEREONET_DATA "/faults.txt";

class PlotCommandTest : public ::testing::Test {
 protected:
  // The converter inherits this environment: no display of any kind.
  void SetUp() override {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(variable);
  }

  ScratchFolder folder;
};

void ExpectSucceeded(const ConverterRun& run) {
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

TEST_F(PlotCommandTest, WritesTheSvgInsteadOfTheTable) {
  const ConverterRun run = RunConverter({"--plot", folder / "net.svg", Faults});
  ExpectSucceeded(run);
  EXPECT_EQ(run.out, "");
  const auto counts = CountSvgClasses(ReadBytes(folder / "net.svg"));
  EXPECT_EQ(counts.at("plane"), 11);
  EXPECT_EQ(counts.at("striae"), 10);
  EXPECT_GT(counts.at("net"), 0);
  EXPECT_NE(ReadBytes(folder / "net.svg").find("width=\"800\" height=\"800\""), std::string::npos);
}

TEST_F(PlotCommandTest, WritesThePngBesideTheTableThatOutputNames) {
  ExpectSucceeded(RunConverter({"-o", folder / "alone.txt", Faults}));
  ExpectSucceeded(RunConverter({"--plot", folder / "net.png", "-o", folder / "table.txt", Faults}));
  EXPECT_EQ(QImage(QString::fromStdString(folder / "net.png")).size(), ExportedStereonetSize);
  EXPECT_EQ(ReadBytes(folder / "table.txt"), ReadBytes(folder / "alone.txt"));
}

TEST_F(PlotCommandTest, FollowsTheStereonetOptions) {
  ExpectSucceeded(RunConverter({"--plot", folder / "area.svg", Faults}));
  ExpectSucceeded(RunConverter({"--equal-angle", "--no-net", "--plot", folder / "angle.svg", Faults}));
  const auto counts = CountSvgClasses(ReadBytes(folder / "angle.svg"));
  EXPECT_EQ(counts.count("net"), 0u);
  EXPECT_EQ(counts.at("plane"), 11);
  EXPECT_NE(ReadBytes(folder / "angle.svg"), ReadBytes(folder / "area.svg"));
}

TEST_F(PlotCommandTest, FailureExitsWithTheMessageAndLeavesNoFile) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  } cases[] = {
      {{"--plot", folder / "missing/net.svg", Faults}, 1,
       "Cannot write the file " + folder / "missing/net.svg" + ": No such file or directory\n"},
      {{"--plot", folder / "missing/net.png", Faults}, 1,
       "Cannot write the file " + folder / "missing/net.png" + ": No such file or directory\n"},
      {{"--plot", folder / "net.pdf", Faults}, 1,
       "Cannot write the file " + folder / "net.pdf" + ": the stereonet is written as .svg or .png\n"},
      {{"--plot", folder / "net.svg", folder / "absent.txt"}, 1, "Cannot open the file " + folder / "absent.txt" + ": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ConverterRun run = RunConverter(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(folder.Entries().empty());
  }
  const ConverterRun usage = RunConverter({Faults, "--plot"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err.rfind("kelvane-convert: missing value after --plot\n", 0), 0u);
}

}  // namespace
}  // namespace kelvane
