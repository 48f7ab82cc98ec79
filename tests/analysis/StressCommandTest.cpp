// kelvane-convert --stress and --plot-kind, run as a separate process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "../stereonet/SvgClasses.h"
#include "ConverterProcess.h"
#include "analysis/Density.h"
#include "analysis/MohrFigure.h"
#include "analysis/StressAnalysis.h"

namespace kelvane {
namespace {

using testing::ConverterRun;
using testing::ReadBytes;
using testing::RunConverter;
using testing::ScratchFolder;

// Nine of its faults take part and two records are left out; the counts expected below rest on
// that.
const std::string Report = ANALYSIS_DATA "/report/input.txt";

// Text that does not parse fails the test here and yields an empty object, so the caller's key
// checks fail as well but nothing crashes.
QJsonObject ParsedJson(const std::string& text) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  return document.object();
}

TEST(StressCommand, WritesTheReportByTheNamesExtension) {
  ScratchFolder folder;
  // Method, resamples and seed are those DixieValley(200) uses in MohrAndReportTest.cpp, and the
  // golden files are the same. A change to the report must keep the library and the converter in
  // step.
  const ConverterRun run = RunConverter({"--stress", folder / "stress.json", "--method", "linear", "--bootstrap",
                                         "200", "--seed", "5", Report});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");  // the table goes only where -o names it
  EXPECT_EQ(testing::WithoutProblemSummary(run.err), "");
  EXPECT_EQ(ReadBytes(folder / "stress.json"), ReadBytes(ANALYSIS_DATA "/report/expected.json"));
  EXPECT_EQ(RunConverter({"--stress", "-", "--method", "linear", "--bootstrap", "200", "--seed", "5", Report}).out,
            ReadBytes(ANALYSIS_DATA "/report/expected.txt"));
}

TEST(StressCommand, GivesScriptsTheKeysTheyRead) {
  // The table is sent to /dev/null, so standard output holds the report alone. No method is named,
  // which also checks that best-fit is the default.
  const ConverterRun run = RunConverter({"--stress", "-", "--bootstrap", "20", Report, "-o", "/dev/null"});
  ASSERT_EQ(run.status, 0);
  // Standard output takes text; JSON is chosen by a .json name only.
  EXPECT_EQ(run.out.rfind("Stress inversion: best-fit\n", 0), 0u);
  ScratchFolder folder;
  // The upper-case extension has to select JSON as well.
  ASSERT_EQ(RunConverter({"--stress", folder / "s.JSON", "--bootstrap", "20", Report}).status, 0);
  const QJsonObject json = ParsedJson(ReadBytes(folder / "s.JSON"));
  EXPECT_EQ(json["method"].toString(), "best-fit");
  EXPECT_EQ(json["used"].toInt(), 9);
  EXPECT_EQ(json["left_out"].toInt(), 2);
  for (const char* axis : {"sigma1", "sigma2", "sigma3"}) {
    EXPECT_TRUE(json[axis].toObject()["trend"].isDouble()) << axis;
    EXPECT_TRUE(json[axis].toObject()["plunge"].isDouble()) << axis;
  }
  EXPECT_TRUE(json["phi"].isDouble());
  EXPECT_TRUE(json["mean_misfit"].isDouble());
  const QJsonArray faults = json["faults"].toArray();
  ASSERT_EQ(faults.size(), 9);
  EXPECT_EQ(faults[4].toObject()["line"].toInt(), 8);
  EXPECT_TRUE(faults[4].toObject()["misfit"].isDouble());
  const QJsonObject confidence = json["confidence"].toObject();
  EXPECT_EQ(confidence["resamples"].toInt(), 20);
  EXPECT_EQ(confidence["phi"].toArray().size(), 2);
}

TEST(StressCommand, ReportsWhyThereIsNoStress) {
  ScratchFolder folder;
  // The run fails with status 1, yet the report is still written, so a script can read the counts
  // from it.
  const ConverterRun run = RunConverter({"--stress", folder / "s.json", ANALYSIS_DATA "/too-few.txt"});
  EXPECT_EQ(run.status, 1);
  // rfind with position 0 can match only at the very start, so this tests a prefix. It comes
  // before the full comparison to show whether the message or only its reason has changed.
  EXPECT_EQ(run.err.rfind("Cannot invert the stress: ", 0), 0u) << run.err;
  EXPECT_EQ(run.err, "Cannot invert the stress: 3 faults take part; the inversion needs at least 4\n");
  const QJsonObject json = ParsedJson(ReadBytes(folder / "s.json"));
  EXPECT_EQ(json["used"].toInt(), 3);
  EXPECT_EQ(json["left_out"].toInt(), 1);
  EXPECT_FALSE(json.contains("sigma1"));
  EXPECT_EQ(RunConverter({"--plot", folder / "m.svg", "--plot-kind", "mohr", ANALYSIS_DATA "/too-few.txt"}).status, 1);
  // Without a solution there is nothing to plot, and no empty file may stay behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "m.svg"));
  // Twenty copies of one fault: enough faults, but they determine nothing.
  const ConverterRun same = RunConverter({"--stress", "-", ANALYSIS_DATA "/identical.txt"});
  EXPECT_EQ(same.status, 1);
  EXPECT_EQ(same.err, std::string("Cannot invert the stress: ") + NothingDetermined + "\n");
  // The reason appears twice: on standard error for the user and in the report for whoever reads
  // that.
  EXPECT_NE(same.out.find(std::string("No solution: ") + NothingDetermined), std::string::npos);
}

// Bad arguments end with status 2 and the usage text, which keeps them apart from status 1, a run
// that started and failed.
TEST(StressCommand, RefusesBadValues) {
  // The cases include numbers in a form not accepted (1e3), numbers out of range (-5), unknown
  // names, and two outputs that both claim standard output.
  const std::vector<std::string> cases[] = {
      {"--method", "michael"}, {"--bootstrap", "-5"}, {"--bootstrap", "1e3"}, {"--bootstrap", "1000001"},
      {"--seed", "x"},         {"--plot-kind", "rose"}, {"--stress", "-", "-o", "-"},
      {"--states", "5"},       {"--states", "two"},     {"--states", "auto", "--outlier-limit", "0"},
      {"--outlier-limit", "20"},
  };
  for (const auto& arguments : cases) {
    std::vector<std::string> call = arguments;
    // The input file is a good one, so the refusal can come only from the options before it.
    call.push_back(Report);
    const ConverterRun run = RunConverter(call);
    EXPECT_EQ(run.status, 2) << arguments[0] << " " << arguments[1];
    EXPECT_NE(run.err.find("usage:"), std::string::npos);
  }
}

TEST(StressCommand, LeavesAnOldReportWhenTheNewOneCannotBeWritten) {
  ScratchFolder folder;
  // The folder "missing" does not exist, so the report cannot be created. The scratch folder must
  // still be empty afterwards: neither the missing folder nor a partial file may appear in it.
  const ConverterRun run = RunConverter({"--stress", folder / "missing/s.json", Report});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("Cannot write the file " + folder / "missing/s.json" + ": ", 0), 0u) << run.err;
  EXPECT_TRUE(folder.Entries().empty());
}

// As an ordinary user, whose permissions count (root's do not).
TEST(StressCommand, AsAnOrdinaryUserCannotReplaceAReportInAFolderItMayNotWrite) {
  // Only root can start the converter as another user, and setpriv does the switching; without
  // both the test is skipped, not failed.
  if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0)
    GTEST_SKIP() << "needs root and setpriv to run the converter as the user nobody";
  ScratchFolder folder;
  const auto locked = folder.Path() / "locked";
  std::filesystem::create_directory(locked);
  testing::WriteBytes(locked / "s.json", "old");
  // Others get execute permission alone on the scratch folder, enough to pass through it to
  // "locked". Without it the converter would be stopped one level too early, and the test would
  // not be about the folder it may not write.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec |
                                                  std::filesystem::perms::group_exec);
  // Others may list and enter this folder but not create or rename anything in it.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all | std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
  testing::Streams streams;
  // The supplementary groups are cleared as well, since the process would otherwise keep those of
  // root and could gain access through them.
  streams.launcher = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  const ConverterRun run = RunConverter({"--stress", (locked / "s.json").string(), Report}, streams);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("Cannot write the file " + (locked / "s.json").string() + ": Permission denied", 0), 0u)
      << run.err;
  EXPECT_EQ(ReadBytes(locked / "s.json"), "old");
  // One entry means that only the old report is there, with no temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 1);
}

// This is the example from the docs, so an edit to it must still give two states, one NF and one
// SS, each with more than 30 faults.
const std::string TwoPhases = ANALYSIS_DATA "/../../docs/two-phases.txt";

// With --states the report keeps the whole set's keys and adds the states.
TEST(StressCommand, ReportsTheStatesWithTheirKeys) {
  ScratchFolder folder;
  const ConverterRun run =
      RunConverter({"--stress", folder / "s.json", "--states", "auto", "--bootstrap", "20", TwoPhases});
  ASSERT_EQ(run.status, 0) << run.err;
  const QJsonObject json = ParsedJson(ReadBytes(folder / "s.json"));
  // These keys describe the whole set and must stay at the top level when states are added, so
  // that scripts written for a plain report go on working.
  for (const char* key : {"method", "used", "sigma1", "phi", "mean_misfit", "faults", "confidence", "regime", "r_prime",
                          "shmax", "quality", "dihedra", "unassigned"})
    EXPECT_TRUE(json.contains(key)) << key;
  const QJsonArray states = json["states"].toArray();
  ASSERT_EQ(states.size(), 2);
  for (const auto& value : states) {
    const QJsonObject state = value.toObject();
    for (const char* key : {"sigma1", "sigma2", "sigma3"}) EXPECT_TRUE(state[key].toObject()["plunge"].isDouble()) << key;
    for (const char* key : {"phi", "mean_misfit", "r_prime"}) EXPECT_TRUE(state[key].isDouble()) << key;
    EXPECT_TRUE(state["regime"].isString());
    EXPECT_TRUE(state["quality"].isString());
    for (const char* key : {"azimuth", "low", "high"}) EXPECT_TRUE(state["shmax"].toObject()[key].isDouble()) << key;
    const QJsonArray faults = state["faults"].toArray();
    // ASSERT, so that faults[0] below is read only when the list has entries.
    ASSERT_GT(faults.size(), 30);
    EXPECT_TRUE(faults[0].toObject()["line"].isDouble());
    EXPECT_TRUE(faults[0].toObject()["misfit"].isDouble());
    EXPECT_TRUE(faults[0].toObject()["confidence"].isDouble());
  }
  // The order of the two states is left open: either may come first, as long as one is NF and the
  // other SS.
  const QStringList regimes{states[0].toObject()["regime"].toString(), states[1].toObject()["regime"].toString()};
  EXPECT_TRUE(regimes.contains("NF") && regimes.contains("SS")) << regimes.join(",").toStdString();
  EXPECT_TRUE(json["dihedra"].toObject()["sigma3"].toObject()["trend"].isDouble());
  // Without --states no state keys, and the table has no state column.
  ASSERT_EQ(RunConverter({"--stress", folder / "p.json", TwoPhases}).status, 0);
  const QJsonObject plain = ParsedJson(ReadBytes(folder / "p.json"));
  EXPECT_FALSE(plain.contains("states"));
  EXPECT_TRUE(plain.contains("regime"));
}

// The tables gain the state after the P and T axes only when states are asked for.
TEST(StressCommand, TablesGainTheStateColumnWithStates) {
  const ConverterRun with = RunConverter({"--states", "2", "--format", "csv", TwoPhases});
  ASSERT_EQ(with.status, 0) << with.err;
  // Rows end in CRLF, so the header is cut at the carriage return.
  EXPECT_EQ(with.out.substr(0, with.out.find('\r')),
            "line,record,plane,striae,dip_direction,dip,strike,trend,plunge,rake,p_trend,p_plunge,t_trend,t_plunge,"
            "state,misfit,sense,status,problems,remark");
  // The first fault's fields: its state is the fifteenth.
  std::string field = with.out.substr(with.out.find('\n') + 1);
  // Each pass drops one field with its comma, which leaves the fifteenth in front. This works only
  // while none of the first fourteen fields holds a comma inside quotes.
  for (int i = 0; i < 14; ++i) field = field.substr(field.find(',') + 1);
  field = field.substr(0, field.find(','));
  EXPECT_TRUE(field == "1" || field == "2") << field;
  const ConverterRun without = RunConverter({"--format", "csv", TwoPhases});
  EXPECT_EQ(without.out.find("state,"), std::string::npos);
}

// The grids behind the contours, to check and reuse: a row per direction.
TEST(DensityTable, WritesTheGridOfEveryDataSet) {
  const ConverterRun run = RunConverter({"--density", "-", Report});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < run.out.size();) {
    const std::size_t end = run.out.find("\r\n", at);
    // Without this stop a missing line end would make end + 2 wrap round to 1, and the loop would
    // never finish.
    ASSERT_NE(end, std::string::npos);
    rows.push_back(run.out.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "trend,plunge,poles,striae,p_axes,t_axes");
  // One row for each grid node within the primitive, and one for the header. The count comes from
  // the constant, so another grid size needs no change here.
  EXPECT_EQ(rows.size(), NodesWithin(DensityNodes, ProjectionKind::EqualArea).size() + 1);
  // The P axes of these normal faults are steep: their densest direction is.
  double densest = -1e9, plunge = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    double values[6];
    // All six numbers have to be read, or the comparison below would use values never set.
    ASSERT_EQ(std::sscanf(rows[i].c_str(), "%lf,%lf,%lf,%lf,%lf,%lf", &values[0], &values[1], &values[2], &values[3],
                          &values[4], &values[5]), 6) << rows[i];
    // Column 4 is p_axes and column 1 the plunge, so the plunge kept is that of the densest P
    // direction so far. The search starts far below zero because densities under the expectation
    // are negative.
    if (values[4] > densest) densest = values[4], plunge = values[1];
  }
  EXPECT_GT(plunge, 60);
  EXPECT_GT(densest, 3);
}

TEST(PlotKinds, DrawWhatTheirNamesSay) {
  ScratchFolder folder;
  // A plot kind, an SVG class its figure must contain and one it must not.
  struct Kind {
    const char* name;
    const char* present;
    const char* absent;
  };
  // A kind may be listed more than once to check further classes. Each run writes the same file
  // name, so the later drawing replaces the earlier one.
  const Kind kinds[] = {
      {"net", "plane", "stress-axis"},
      {"pt", "p-axis", "stress-axis"},
      {"stress", "stress-axis", "p-axis"},
      {"mohr", "mohr-circle", "net"},
      // The analysis figures say what they show; the plain net does not need to.
      {"pt", "legend", "mohr-label"},
      {"stress", "legend", "legend-missing"},
      {"mohr", "mohr-label", "stress-axis"},
      {"mohr", "legend", "p-axis"},
      {"dihedra", "dihedra-50", "stress-axis"},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string svg = folder / (std::string(kind.name) + ".svg");
    const ConverterRun run = RunConverter({"--plot", svg, "--plot-kind", kind.name, "--bootstrap", "10", Report});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto counts = CountSvgClasses(ReadBytes(svg));
    // count() on the map says whether the class occurs at all; the number of elements is the
    // mapped value, read with at() below.
    EXPECT_GT(counts.count(kind.present), 0u);
    EXPECT_EQ(counts.count(kind.absent), 0u);
  }
  // Reads the files the loop left behind, so "stress" and "mohr" have to stay among its kinds.
  const auto stress = CountSvgClasses(ReadBytes(folder / "stress.svg"));
  EXPECT_EQ(stress.at("stress-axis"), 3);
  EXPECT_EQ(stress.at("confidence-sigma1"), 1);
  const auto mohr = CountSvgClasses(ReadBytes(folder / "mohr.svg"));
  int points = 0;
  // The class of a point ends in a part that varies, so the points are summed over the common
  // prefix. There must be one for each of the nine faults used.
  for (const auto& [name, count] : mohr)
    if (name.rfind("mohr-misfit-", 0) == 0) points += count;
  EXPECT_EQ(points, 9);
  ASSERT_EQ(RunConverter({"--plot", folder / "mohr.png", "--plot-kind", "mohr", Report}).status, 0);
  // With no size given, a PNG of the Mohr figure takes its own export size.
  EXPECT_EQ(QImage(QString::fromStdString(folder / "mohr.png")).size(), QSize(MohrExportWidth, MohrExportHeight));
}

}  // namespace
}  // namespace kelvane
