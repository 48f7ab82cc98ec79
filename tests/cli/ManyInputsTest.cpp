// kelvane-convert --output-dir DIR INPUT...: every input converted into DIR
// in parallel, each failure reported by name without stopping the others,
// clashing names refused before anything is written, the same bytes for any
// number of jobs, and the progress shown on a terminal.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ConverterProcess.h"

namespace kelvane::testing {
namespace {

// Runs the converter with --output-dir on copies of the fixtures in a scratch folder, then checks
// the exit status, the report lines and the files that appear. The fixture class supplies the
// inputs and builds the paths; the out folder is left for the converter to make, so its absence
// shows that a refused command wrote nothing. Status 2 means the command was refused before any
// conversion, status 1 that an input or the folder failed. Later tests change the surroundings:
// the number of jobs, an address-space limit, a terminal, or another user.
const std::string ExportsInput = DataPath("exports/input.txt");
const std::string NotationsInput = DataPath("notations/input.txt");

// Takes the options by value because it appends the inputs to its own copy. The order matters:
// options first, inputs last.
std::vector<std::string> Arguments(std::vector<std::string> options, const std::vector<std::string>& inputs) {
  options.insert(options.end(), inputs.begin(), inputs.end());
  return options;
}

// Records in a CSV export: its lines but the header.
int CsvRecords(const std::string& csv) { return static_cast<int>(std::count(csv.begin(), csv.end(), '\n')) - 1; }

// GoogleTest builds a new fixture object for each test, so each one starts with its own folder and
// no output from another.
class ManyInputs : public ::testing::Test {
 protected:
  // Copies are used so that a test may change permissions or risk an overwrite without touching
  // the shared test data.
  void SetUp() override {
    WriteBytes(folder_ / "site1.txt", ReadBytes(ExportsInput));
    WriteBytes(folder_ / "site2.txt", ReadBytes(NotationsInput));
    WriteBytes(folder_ / "blocked.txt", ReadBytes(NotationsInput));
  }
  std::string In(const std::string& name) const { return folder_ / name; }
  // Only forms the path; the folder need not exist yet.
  std::string Out(const std::string& name) const { return folder_ / ("out/" + name); }

  ScratchFolder folder_;
};

TEST_F(ManyInputs, OneFailureDoesNotStopTheOthersAndEachIsReportedInOrder) {
  std::filesystem::create_directories(Out("blocked.csv"));  // a folder where the output would go
  const std::vector<std::string> inputs = {In("site1.txt"), In("missing.txt"), In("blocked.txt"), In("site2.txt")};
  // The two failing inputs stand between two good ones, so a loop that stopped at the first
  // failure would leave site2.csv unwritten.
  const ConverterRun run = RunConverter(Arguments({"--format", "csv", "--output-dir", folder_ / "out"}, inputs));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadBytes(Out("site1.csv")), ReadBytes(DataPath("exports/expected.csv")));
  const std::string site2 = ReadBytes(Out("site2.csv"));
  // The count for site2 is taken from its own CSV, so the report is checked against what was
  // really written.
  EXPECT_EQ(run.err, In("site1.txt") +
                         ": 13 records\n"
                         "Cannot open the file " + In("missing.txt") + ": No such file or directory\n" +
                         "Cannot write the file " + Out("blocked.csv") + ": Is a directory\n" +
                         In("site2.txt") + ": " + std::to_string(CsvRecords(site2)) + " records\n");
  EXPECT_TRUE(std::filesystem::is_directory(Out("blocked.csv")));
}

TEST_F(ManyInputs, LeftOutRecordsAreCountedPerInput) {
  const ConverterRun run = RunConverter({"--format", "sdr", "--output-dir", folder_ / "out", In("site1.txt")});
  EXPECT_EQ(run.status, 0);
  // The first number counts the records read, not those written: 13 were read and 2 + 1 + 1 + 1 =
  // 5 left out. Leaving records out is no failure, so the status stays 0.
  EXPECT_EQ(run.err, In("site1.txt") +
                         ": 13 records, left out 5 of 13 records: 2 sense not accepted, 1 plane not read, "
                         "1 striae not read, 1 sense does not fit the striae\n");
  EXPECT_EQ(ReadBytes(Out("site1.sdr")), ReadBytes(DataPath("exports/expected.sdr")));
}

TEST_F(ManyInputs, OutputsAreNamedAfterTheirInputsWithTheFormatsExtension) {
  // None of the three nested folders exists beforehand, so the converter has to make them all.
  const ConverterRun run =
      RunConverter({"--format", "mvx", "--output-dir", folder_ / "made/on/demand", In("site1.txt"), In("site2.txt")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadBytes(folder_ / "made/on/demand/site2.mvx"), RunConverter({"--format", "mvx", NotationsInput}).out);
  // Without --format, the text table.
  EXPECT_EQ(RunConverter({"--output-dir", folder_ / "tables", In("site2.txt")}).status, 0);
  EXPECT_EQ(ReadBytes(folder_ / "tables/site2.txt"), RunConverter({NotationsInput}).out);
}

TEST_F(ManyInputs, ClashingOutputsAreAUsageErrorBeforeAnythingIsWritten) {
  std::filesystem::create_directory(folder_ / "other");
  WriteBytes(folder_ / "other/site1.prn", "NS60E 90/60 N\n");
  // The first case clashes between inputs that are not neighbours and differ in folder and
  // extension, since only the stem site1 reaches the output name. The second gives the same file
  // twice.
  const struct {
    std::vector<std::string> inputs;
    std::string problem;
  } cases[] = {
      {{In("site1.txt"), In("site2.txt"), folder_ / "other/site1.prn"},
       In("site1.txt") + " and " + (folder_ / "other/site1.prn") + " would both be written to " + Out("site1.csv")},
      {{In("site2.txt"), In("site2.txt")},
       In("site2.txt") + " and " + In("site2.txt") + " would both be written to " + Out("site2.csv")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    const ConverterRun run = RunConverter(Arguments({"--format", "csv", "--output-dir", folder_ / "out"}, c.inputs));
    EXPECT_EQ(run.status, 2);
    // Only the first line is compared, so text that follows the problem does not matter.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "kelvane-convert: " + c.problem);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "out"));
  }
}

TEST_F(ManyInputs, AnOutputThatWouldReplaceAnInputIsRefused) {
  const std::string before = ReadBytes(In("site2.txt"));
  // The table's extension is .txt: converting in place would overwrite the field books.
  const ConverterRun run = RunConverter({"--output-dir", folder_.Path().string(), In("site1.txt"), In("site2.txt")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
            "kelvane-convert: " + In("site1.txt") + " would replace the input " + In("site1.txt"));
  // The second input must be intact as well, though the message names only the first.
  EXPECT_EQ(ReadBytes(In("site2.txt")), before);
}

TEST_F(ManyInputs, AnyNumberOfJobsWritesTheSameBytesAndReports) {
  std::vector<std::string> inputs;
  for (int i = 0; i < 12; ++i) {
    const std::string name = In("book" + std::to_string(i) + ".txt");
    // Even numbers get the notations fixture and odd ones the exports fixture, so neighbouring
    // inputs differ and a mix-up of outputs between jobs would show.
    WriteBytes(name, ReadBytes(i % 2 ? ExportsInput : NotationsInput));
    inputs.push_back(name);
  }
  inputs.push_back(In("missing.txt"));
  // CSV writes each record and fpl leaves some out, so reports with and without a left-out note
  // are both compared.
  for (const std::string format : {"csv", "fpl"}) {
    SCOPED_TRACE(format);
    const ConverterRun one =
        RunConverter(Arguments({"--format", format, "-j", "1", "--output-dir", folder_ / "one"}, inputs));
    const ConverterRun four =
        RunConverter(Arguments({"--format", format, "-j", "4", "--output-dir", folder_ / "four"}, inputs));
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(four.status, 1);
    // The runs write to different folders, yet their reports can be equal because they name the
    // inputs and not the outputs.
    EXPECT_EQ(one.err, four.err);
    for (int i = 0; i < 12; ++i) {
      const std::string name = "book" + std::to_string(i) + "." + format;
      EXPECT_EQ(ReadBytes(folder_ / ("one/" + name)), ReadBytes(folder_ / ("four/" + name))) << name;
    }
  }
}

TEST_F(ManyInputs, ADanglingLinkAsTheFolderIsNamedAsOne) {
  // The link's target is relative, so it resolves beside the link, inside the scratch folder. That
  // is where the last check looks for it.
  std::filesystem::create_symlink("missing-folder", folder_ / "out");
  const ConverterRun run = RunConverter({"--output-dir", folder_ / "out", In("site1.txt")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Cannot make the folder " + (folder_ / "out") +
                         ": it is a symbolic link to missing-folder, which does not exist\n");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing-folder"));
}

// -j is capped, and where the system gives fewer threads than asked (here
// under an address-space limit) the inputs wait for those it gave.
TEST_F(ManyInputs, JobsAreCappedAndWaitForTheThreadsTheSystemGives) {
  // Two inputs are enough here: the notice about the cap depends on the number asked for, not on
  // the work at hand.
  const ConverterRun capped =
      RunConverter({"-j", "3000", "--output-dir", folder_ / "capped", In("site1.txt"), In("site2.txt")});
  EXPECT_EQ(capped.status, 0);
  EXPECT_EQ(capped.err.substr(0, capped.err.find('\n')),
            "kelvane-convert: -j 3000 is more than 64 inputs at a time; converting 64 at a time");
  EXPECT_TRUE(std::filesystem::exists(folder_ / "capped/site2.txt"));
#if defined(__SANITIZE_ADDRESS__)
  // The skip leaves the test at this point, so the cap has been checked already and only the part
  // under the limit is passed over.
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space, so it cannot run under a limit";
#endif
  std::vector<std::string> inputs;
  // With 70 inputs there are more than the 64 jobs asked for, so some have to wait in any case.
  for (int i = 0; i < 70; ++i) {
    inputs.push_back(In("book" + std::to_string(i) + ".txt"));
    WriteBytes(inputs.back(), "NS60E R30N N\n");
  }
  // 8 MiB a thread's stack: 64 of them do not fit in 150 MiB.
  const Streams limited{
      .launcher = {"prlimit", "--as=" + std::to_string(150 << 20), "--stack=" + std::to_string(8 << 20), "--"}};
  // On Linux with glibc the stack limit sets the default stack size of new threads. At 8 MiB each,
  // 150 MiB has room for at most 18 stacks, so creating 64 threads must fail partway.
  const ConverterRun run = RunConverter(Arguments({"-j", "64", "--output-dir", folder_ / "limited"}, inputs), limited);
  EXPECT_EQ(run.status, 0);
  // This rfind from position 0 is a test of the prefix. The number after it is left open, since it
  // depends on what else fills the address space.
  EXPECT_EQ(run.err.rfind("kelvane-convert: only ", 0), 0u) << run.err.substr(0, 200);
  for (int i = 0; i < 70; ++i)
    EXPECT_TRUE(std::filesystem::exists(folder_ / ("limited/book" + std::to_string(i) + ".txt"))) << i;
}

TEST_F(ManyInputs, ATerminalShowsAProgressBar) {
  // script(1) gives the converter a terminal; its standard error is the terminal's output.
  const std::string command = "script -qec \"'" + std::string(KELVANE_CONVERT_PATH) + "' --format csv --output-dir '" +
                              (folder_ / "out") + "' '" + In("site1.txt") + "' '" + In("missing.txt") + "'\" /dev/null";
  // The shell that popen starts strips the outer double quotes, and the single quotes keep each
  // path whole for the shell that script starts. The -e option makes script return the converter's
  // status, which pclose checks below.
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string screen;
  char buffer[4096];
  // Reads until the end of the output before pclose, so that the converter is not cut off while
  // still drawing.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) screen.append(buffer, n);
  EXPECT_NE(::pclose(pipe), 0);  // one input failed
  EXPECT_NE(screen.find("[..............................] 0/2 files, 0 records"), std::string::npos) << screen;
  // The erase sequence right before the message shows that the bar was cleared first and the
  // message did not land behind it.
  EXPECT_NE(screen.find("\x1b[KCannot open the file " + In("missing.txt")), std::string::npos) << screen;
  // The failed input counts as a finished file but adds no records, so the 13 are those of
  // site1.txt.
  EXPECT_NE(screen.find("[##############################] 2/2 files, 13 records"), std::string::npos) << screen;
}

TEST_F(ManyInputs, AnOrdinaryUserIsRefusedWhatPermissionsRefuse) {
  // Root passes over file permissions, so the refusals can only be seen as another user, and only
  // root may switch to one.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the converter as the user nobody";
  // The other user has to be able to enter the scratch folder, or each path below it would fail
  // for the wrong reason.
  std::filesystem::permissions(folder_.Path(), std::filesystem::perms(0755));
  std::filesystem::create_directory(folder_ / "readonly");
  // Mode 0555 lets the folder be listed and entered but no file be created in it.
  std::filesystem::permissions(folder_ / "readonly", std::filesystem::perms(0555));
  std::filesystem::permissions(In("blocked.txt"), std::filesystem::perms(0600));  // root's alone
  for (const char* name : {"site1.txt", "site2.txt"})
    std::filesystem::permissions(In(name), std::filesystem::perms(0644));
  Streams asNobody;
  // Clearing the supplementary groups matters too, because the process would otherwise keep the
  // access that root's groups give.
  asNobody.launcher = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  const ConverterRun run = RunConverter(
      {"--format", "csv", "--output-dir", folder_ / "readonly", In("site1.txt"), In("blocked.txt")}, asNobody);
  EXPECT_EQ(run.status, 1);
  // One input fails on writing and the other on reading, and each message names the path that was
  // refused.
  EXPECT_EQ(run.err, "Cannot write the file " + (folder_ / "readonly/site1.csv") + ": Permission denied\n" +
                         "Cannot open the file " + In("blocked.txt") + ": Permission denied\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder_ / "readonly"));
}

}  // namespace
}  // namespace kelvane::testing
