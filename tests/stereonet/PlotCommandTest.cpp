// kelvane-convert --plot: the stereonet of the loaded file, through the
// converter's command in-process; a PNG, which the program's own module draws,
// and the libraries it maps through the program run as a separate process
// without a display.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>

#include "ConverterRun.h"
#include "TemporaryFolder.h"
#include "SvgClasses.h"
#include "stereonet/raster/StereonetRaster.h"

namespace kelvane {
namespace {

using testing::ConverterRun;
using testing::RunConverter;
using testing::RunConverterProcess;
using testing::WithoutProblemSummary;

// Each case runs the converter on this fault file, or on arguments meant to fail, and judges the
// exit status, the error text and the files left in a temporary folder. Runs in-process serve for
// SVG output and messages; whatever needs the PNG module or the loader's log goes through a
// separate process. An SVG is judged by the number of elements of each class, a PNG by its size
// once decoded.
const std::string Faults = STEREONET_DATA "/faults.txt";

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and none
// sees another's output.
class PlotCommandTest : public ::testing::Test {
 protected:
  // The converter inherits this environment: no display of any kind.
  void SetUp() override {
    // QT_QPA_PLATFORM goes too, so that a platform chosen in the caller's shell cannot be what
    // makes the drawing work.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(variable);
  }

  TemporaryFolder folder;
};

// A problem summary is allowed on the error stream, since the input may earn one; anything else
// there counts as a failure.
void ExpectSucceeded(const ConverterRun& run) {
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(WithoutProblemSummary(run.err), "");
}

TEST_F(PlotCommandTest, WritesTheSvgInsteadOfTheTable) {
  const ConverterRun run = RunConverter({"--plot", folder / "net.svg", Faults});
  ExpectSucceeded(run);
  // Without -o the plot takes the place of the table, so standard output stays empty.
  EXPECT_EQ(run.out, "");
  const auto counts = CountSvgClasses(ReadBytes(folder / "net.svg"));
  EXPECT_EQ(counts.at("plane"), 11);
  EXPECT_EQ(counts.at("striae"), 10);
  EXPECT_GT(counts.at("net"), 0);
  EXPECT_NE(ReadBytes(folder / "net.svg").find("width=\"800\" height=\"800\""), std::string::npos);
}

TEST_F(PlotCommandTest, WritesThePngBesideTheTableThatOutputNames) {
  // The table written without a plot is the reference: adding --plot must not change a byte of it.
  ExpectSucceeded(RunConverter({"-o", folder / "alone.txt", Faults}));
  ExpectSucceeded(RunConverterProcess({"--plot", folder / "net.png", "-o", folder / "table.txt", Faults}));
  // An image that cannot be read has size 0 x 0, so this also shows that the PNG decodes.
  EXPECT_EQ(QImage(QString::fromStdString(folder / "net.png")).size(), ExportedStereonetSize);
  EXPECT_EQ(ReadBytes(folder / "table.txt"), ReadBytes(folder / "alone.txt"));
}

TEST_F(PlotCommandTest, FollowsTheStereonetOptions) {
  ExpectSucceeded(RunConverter({"--plot", folder / "area.svg", Faults}));
  ExpectSucceeded(RunConverter({"--equal-angle", "--no-net", "--plot", folder / "angle.svg", Faults}));
  const auto counts = CountSvgClasses(ReadBytes(folder / "angle.svg"));
  // The class must be absent altogether, hence count(); at() would throw for a missing key.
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
    // Names() covers the whole folder, so neither a partial plot nor a newly made "missing" folder
    // may remain.
    EXPECT_TRUE(folder.Names().empty());
  }
  // A PNG is drawn by the program's module, so only its process shows this one.
  const ConverterRun png = RunConverterProcess({"--plot", folder / "missing/net.png", Faults});
  EXPECT_EQ(png.status, 1);
  EXPECT_EQ(png.err, "Cannot write the file " + folder / "missing/net.png" + ": No such file or directory\n");
  EXPECT_TRUE(folder.Names().empty());
  // With --plot last there is no value to take: a usage error exits with 2, where a failed read or
  // write exits with 1. Only the start of the text is compared, as rfind from position 0 matches
  // nowhere else.
  const ConverterRun usage = RunConverter({Faults, "--plot"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err.rfind("kelvane-convert: missing value after --plot\n", 0), 0u);
}

// How many Qt libraries the dynamic loader opened for a run, as it logs them.
int QtLibrariesOpened(const ConverterRun& run) {
  int count = 0;
  // Counts log entries, so a library named in several entries counts several times; the callers
  // ask only whether the number is zero.
  for (std::size_t at = run.err.find("file=libQt"); at != std::string::npos; at = run.err.find("file=libQt", at + 1))
    ++count;
  return count;
}

TEST_F(PlotCommandTest, MapsQtOnlyToDrawAPng) {
  // LD_DEBUG=files makes the dynamic loader log to the error stream, which is why these runs are
  // not held to an empty one.
  const testing::Streams logged{.environment = {"LD_DEBUG=files"}};
  const struct {
    std::vector<std::string> arguments;
    bool qt;
  } cases[] = {
      {{"-o", folder / "table.txt", Faults}, false},
      {{"--format", "mvx", Faults}, false},
      {{"--plot", folder / "net.svg", Faults}, false},
      {{"--plot", folder / "pt.svg", "--plot-kind", "pt", Faults}, false},
      {{"--help"}, false},
      {{"--plot", folder / "net.png", Faults}, true},
      {{"--plot", folder / "pt.png", "--plot-kind", "pt", Faults}, true},
  };
  for (const auto& c : cases) {
    // The modulo keeps the index valid for --help, the only case with one argument: 1 % 1 is 0, so
    // its name is shown twice.
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1 % c.arguments.size()]);
    const ConverterRun run = RunConverterProcess(c.arguments, logged);
    EXPECT_EQ(run.status, 0);
    // Without any log the Qt count would be 0 and the cases that expect no Qt would pass for
    // nothing.
    ASSERT_NE(run.err.find("file="), std::string::npos) << "the loader logged nothing";
    if (c.qt)
      EXPECT_GT(QtLibrariesOpened(run), 0);
    else
      EXPECT_EQ(QtLibrariesOpened(run), 0);
  }
}

// The converter finds its drawing module where the installation puts it
// beside the converter's own file, and nowhere else: not on a library path
// that the environment names.
TEST_F(PlotCommandTest, LoadsTheDrawingModuleOnlyFromItsPlaceBesideTheProgram) {
  namespace fs = std::filesystem;
  const fs::path built = testing::BuiltConverter();
  const fs::path module = KELVANE_PNG_MODULE_FILE;
  // The copy sits in a folder of its own, with no module at the place where the converter looks
  // for it.
  const fs::path copy = folder.Path() / "bin" / "kelvane-convert";
  fs::create_directories(copy.parent_path());
  fs::copy_file(built, copy);
  // The library path names the folder that really holds the module, so a search by that path would
  // find it and the failure expected below would not come.
  const testing::Streams moved{.program = copy.string(),
                               .environment = {"LD_LIBRARY_PATH=" + module.parent_path().string()}};

  const ConverterRun without = RunConverterProcess({"--plot", folder / "net.png", Faults}, moved);
  EXPECT_EQ(without.status, 1);
  // The loader's own explanation follows this prefix, so only the beginning is compared.
  EXPECT_EQ(without.err.rfind("Cannot write the file " + folder / "net.png" + ": the PNG drawing module cannot be loaded: ", 0),
            0u)
      << without.err;
  EXPECT_FALSE(fs::exists(folder / "net.png"));
  // Everything else works without it.
  ExpectSucceeded(RunConverterProcess({"--plot", folder / "net.svg", "-o", folder / "table.txt", Faults}, moved));

  // Repeats the step from the built converter's folder to the module, starting from the copy's
  // folder.
  const fs::path placed = copy.parent_path() / fs::relative(module, built.parent_path());
  fs::create_directories(placed.parent_path());
  fs::copy_file(module, placed);
  // Same program, arguments and environment as the failed run: the module's new place alone makes
  // the difference.
  ExpectSucceeded(RunConverterProcess({"--plot", folder / "net.png", Faults}, moved));
  EXPECT_EQ(QImage(QString::fromStdString(folder / "net.png")).size(), ExportedStereonetSize);
}

}  // namespace
}  // namespace kelvane
