// Hostile input files through the load that both programs share: whatever a
// file holds, the load reads what it can, marks what it cannot, keeps every
// byte of tokens and remarks, and refuses only what it must, with its
// message, keeping what was loaded before. The programs' own tests check
// only that they pass these outcomes on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "HostileInputs.h"
#include "PipelineInvariants.h"
#include "TemporaryFolder.h"
#include "document/FaultDocument.h"
#include "presentation/OutputFormats.h"
#include "records/TextLines.h"

namespace kelvane {
namespace {

using ::testing::Test;
using namespace kelvane::testing;  // the hostile inputs' tables

const std::string EmptyRow = TableRow({"", "", "", "", "", "", "", ""});
const std::string LineA = "NS60E 30/40 N";
const std::string RowA = TableRow({"NS60E", "30/40", "90.0", "60.0", "29.4", "40.4", "N", "Misfit=0.6 "});
const std::string LineB = "NS30E R30N R";
const std::string RowB = TableRow({"NS30E", "R30N", "90.0", "30.0", "26.6", "14.5", "R", ""});

std::string HighBytes() {
  std::string bytes;
  for (int code = 128; code <= 255; ++code) bytes += static_cast<char>(code);
  return bytes;
}

class HostileInput : public Test {
 protected:
  // Loads a file holding `bytes` with the start-up options.
  LoadOutcome Load(const std::string& bytes) { return LoadFile(folder_.Write("input.txt", bytes)); }
  LoadOutcome LoadFile(const std::string& path) { return document_.Load(path, Options{}); }

  // What Save writes as a text table.
  std::string Table() const { return FormatGrid(document_.Grid(), OutputFormat::TextTable); }

  TemporaryFolder folder_;
  FaultDocument document_;
};

TEST_F(HostileInput, FilesThatLoadGiveTheirDocumentedTable) {
  const std::string high = HighBytes();
  const std::string tenThousandNines(10000, '9');
  const std::string azimuthOfTenThousand = "AN" + std::string(9995, '0') + "30E";
  const std::string megabyte(1 << 20, 'x');
  const struct {
    const char* name;
    std::string input;
    std::string table;
    int faults;
  } cases[] = {
      {"empty file", "", "", 0},
      {"only NUL bytes", std::string(4096, '\0'), "", 0},
      {"NUL first", std::string("\0", 1) + LineA + "\n", "", 0},
      {"NUL in the middle ends the text", LineA + "\r\n" + LineB + std::string("\0", 1) + LineA + "\n", RowA + RowB, 2},
      {"LF only", LineA + "\n" + LineB + "\n", RowA + RowB, 2},
      {"CR only", LineA + "\r" + LineB + "\r", RowA + RowB, 2},
      {"CR LF", LineA + "\r\n" + LineB + "\r\n", RowA + RowB, 2},
      {"no break after the last line", LineA + "\n" + LineB, RowA + RowB, 2},
      {"mixed endings", LineA + "\r\n" + LineB + "\n" + LineA + "\r" + LineB, RowA + RowB + RowA + RowB, 4},
      {"LF CR encloses an empty line", LineA + "\n\r" + LineB + "\n", RowA + RowB + EmptyRow, 2},
      {"bytes 128 to 255 in tokens and remark", "NS60E\xe9 30/40\xff N\xc3\xa9 # caf\xe9 " + high + "\n",
       TableRow({"NS60E\xe9", "30/40\xff", "?", "?", "?", "?", "N\xc3\xa9", "# caf\xe9 " + high}), 1},
      {"bytes 128 to 255 in a remark", LineA + " #" + high + "\n",
       TableRow({"NS60E", "30/40", "90.0", "60.0", "29.4", "40.4", "N", "Misfit=0.6 #" + high}), 1},
      {"a degree sign in a trend/plunge token", "NS60E 30/4\xb0 N\n",
       TableRow({"NS60E", "30/4\xb0", "90.0", "60.0", "?", "?", "N", ""}), 1},
      {"a token of 10,000 digits", "NS60E " + tenThousandNines + "/40 N\n",
       TableRow({"NS60E", tenThousandNines + "/40", "90.0", "60.0", "?", "?", "N", ""}), 1},
      {"an azimuth token of 10,000 characters", "NS60E " + azimuthOfTenThousand + " N\n",
       TableRow({"NS60E", azimuthOfTenThousand, "90.0", "60.0", "30.0", "40.9", "N", ""}), 1},
      {"a plane token of 10,000 characters", std::string(10000, 'N') + " 30/40 N\n",
       TableRow({std::string(10000, 'N'), "30/40", "?", "?", "?", "?", "N", ""}), 1},
      {"one line of 1 MB with a remark", LineA + " # " + megabyte + "\n",
       TableRow({"NS60E", "30/40", "90.0", "60.0", "29.4", "40.4", "N", "Misfit=0.6 # " + megabyte}), 1},
      {"one line of 1 MB without a blank, a sense", "N" + megabyte + "\n",
       TableRow({"", "", "?", "?", "?", "?", "N" + megabyte, ""}), 1},
      {"one line of 1 MB without a blank, no sense", megabyte,
       TableRow({"", "", "?", "?", "?", "?", megabyte, "! Error in sense "}), 1},
      {"32,766 lines, LF", Repeat(LineA + "\n", 32766), Repeat(RowA, 32766), 32766},
      {"32,766 lines, CR LF", Repeat(LineA + "\r\n", 32766), Repeat(RowA, 32766), 32766},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const LoadOutcome outcome = Load(test.input);
    EXPECT_TRUE(outcome.Loaded()) << outcome.message;
    EXPECT_EQ(document_.FaultCount(), test.faults);
    const std::string table = Table();
    EXPECT_TRUE(table == test.table) << "table differs; " << table.size() << " bytes, expected " << test.table.size();
  }
}

// Numbers no field notebook holds, in every notation that reads a number;
// then every display option in turn and back: an unread angle stays "?",
// and the table is what it was.
TEST_F(HostileInput, OutlandishNumbersInEveryNotation) {
  Options integer, rightHand, leftHand, floatLeftHand;
  integer.precision = rightHand.precision = leftHand.precision = Precision::Integer;
  rightHand.convention = OrientationConvention::RightHandRule;
  leftHand.convention = floatLeftHand.convention = OrientationConvention::LeftHandRule;
  for (const NumberNotation& notation : NumberNotations()) {
    SCOPED_TRACE(notation.line);
    const NotationBook book = BookOf(notation);
    ASSERT_TRUE(Load(book.text).Loaded());
    EXPECT_EQ(document_.FaultCount(), static_cast<int>(OutlandishNumbers().size()));
    EXPECT_EQ(Table(), book.table);

    const ResultGrid& grid = document_.Grid();
    std::vector<std::pair<int, int>> unread;
    for (int row = 1; row < grid.RowCount(); ++row)
      for (int column = 3; column <= 6; ++column)
        if (grid.Cell(column, row) == "?") unread.emplace_back(column, row);
    for (const Options& options : {integer, rightHand, leftHand, floatLeftHand, Options{}}) {
      document_.Redisplay(options);
      for (const auto& [column, row] : unread) ASSERT_EQ(grid.Cell(column, row), "?") << column << ',' << row;
    }
    EXPECT_EQ(Table(), book.table);
  }
}

// Binary files opened by mistake: read up to the first NUL, every line a row,
// every rule of the stages kept.
TEST_F(HostileInput, RandomBytesLoadAndKeepEveryRule) {
  std::mt19937 random(20240611);
  for (bool withNul : {true, false}) {
    std::string bytes(64 * 1024, '\0');
    for (char& byte : bytes) {
      byte = static_cast<char>(random() % 256);
      if (!withNul && byte == '\0') byte = '\n';
    }
    SCOPED_TRACE(withNul ? "random bytes" : "random bytes without NUL");
    ASSERT_TRUE(Load(bytes).Loaded());
    const std::string table = Table();
    std::size_t rows = 0;
    for (std::size_t at = table.find("\r\n"); at != std::string::npos; at = table.find("\r\n", at + 2)) ++rows;
    EXPECT_EQ(rows, SplitIntoLines(bytes).size());
    EXPECT_EQ(CheckPipeline(bytes), "");
  }
}

// What a load refuses, with its message; the load before stays whole.
TEST_F(HostileInput, RefusedFilesKeepThePreviousLoad) {
  std::filesystem::create_directory(folder_ / "a folder");
  const struct {
    const char* name;
    std::string path;
    std::string message;
  } cases[] = {
      {"a missing file", folder_ / "missing.txt", "Cannot open the file missing.txt: No such file or directory"},
      {"a folder", folder_ / "a folder", "Cannot open the file a folder: Is a directory"},
      {"32,767 lines, LF", folder_.Write("lf.txt", Repeat(LineA + "\n", 32767)), "The data file contains too many data."},
      {"32,767 lines, CR only", folder_.Write("cr.txt", Repeat(LineA + "\r", 32767)),
       "The data file contains too many data."},
      {"32,766 lines and an empty one, CR LF", folder_.Write("crlf.txt", Repeat(LineA + "\r\n", 32766) + "\r\n"),
       "The data file contains too many data."},
      {"32,768 lines of LF CR pairs", folder_.Write("lfcr.txt", Repeat(LineA + "\n\r", 16384)),
       "The data file contains too many data."},
  };
  ASSERT_TRUE(Load(LineA + "\n" + LineB + "\n# remark line\n").Loaded());
  const std::string before = Table();
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const LoadOutcome outcome = LoadFile(test.path);
    EXPECT_FALSE(outcome.Loaded());
    EXPECT_EQ(outcome.message, test.message);
    EXPECT_EQ(document_.LoadedFileName(), "input.txt");
    EXPECT_EQ(document_.FaultCount(), 2);
    EXPECT_EQ(Table(), before);
  }
}

// Files that never end: a device of NUL bytes loads what comes before its
// first NUL; a FIFO that a program keeps writing lines into is refused once
// it holds too many, and the program writing it is let go.
TEST_F(HostileInput, EndlessFilesEndTheirLoad) {
  ASSERT_TRUE(LoadFile("/dev/zero").Loaded());
  EXPECT_EQ(document_.FaultCount(), 0);
  EXPECT_EQ(Table(), "");

  const std::string pipe = folder_ / "endless.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const auto previousHandler = std::signal(SIGPIPE, SIG_IGN);  // the writer learns of the load's end from EPIPE
  std::thread writer([&] {
    const int fd = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
    const std::string lines = Repeat(LineA + "\n", 1000);
    while (fd >= 0 && ::write(fd, lines.data(), lines.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
  });
  const LoadOutcome endless = LoadFile(pipe);
  // Should the load not have opened the FIFO, a reader of our own lets the writer go.
  ::close(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  writer.join();
  std::signal(SIGPIPE, previousHandler);
  EXPECT_EQ(endless.message, "The data file contains too many data.");
  EXPECT_EQ(document_.LoadedFileName(), "zero");
}

}  // namespace
}  // namespace kelvane
