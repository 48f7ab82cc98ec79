// Hostile input files through kelvane-convert: whatever a file holds, the
// converter reads what it can, marks what it cannot, keeps every byte of
// tokens and remarks, and refuses only what it must, with its message.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ConverterProcess.h"
#include "PipelineInvariants.h"
#include "records/TextLines.h"

namespace kelvane {
namespace {

using namespace testing;  // the converter runner and scratch folders

// One line of the text table: cells 1 to 8 joined by TAB, then CR LF.
std::string Row(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
  return line + "\r\n";
}

const std::string EmptyRow = Row({"", "", "", "", "", "", "", ""});
const std::string LineA = "NS60E 30/40 N";
const std::string RowA = Row({"NS60E", "30/40", "90.0", "60.0", "29.4", "40.4", "N", "Misfit=0.6 "});
const std::string LineB = "NS30E R30N R";
const std::string RowB = Row({"NS30E", "R30N", "90.0", "30.0", "26.6", "14.5", "R", ""});

std::string Repeat(const std::string& text, int times) {
  std::string all;
  all.reserve(text.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

std::string HighBytes() {
  std::string bytes;
  for (int code = 128; code <= 255; ++code) bytes += static_cast<char>(code);
  return bytes;
}

// Converts `input` to the text table on standard output.
ConverterRun ConvertBytes(const std::string& input) {
  ScratchFolder folder;
  WriteBytes(folder / "input.txt", input);
  return RunConverter({folder / "input.txt"});
}

void ExpectConverted(const std::string& input, const std::string& expected) {
  const ConverterRun run = ConvertBytes(input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(WithoutProblemSummary(run.err), "");
  EXPECT_TRUE(run.out == expected) << "output differs; " << run.out.size() << " bytes, expected " << expected.size();
}

struct ConvertedCase {
  const char* name;
  std::string input;
  std::string expected;
};

TEST(HostileInput, FilesThatLoadGiveTheirDocumentedTable) {
  const std::string high = HighBytes();
  const std::string tenThousandNines(10000, '9');
  const std::string azimuthOfTenThousand = "AN" + std::string(9995, '0') + "30E";
  const std::string megabyte(1 << 20, 'x');
  const ConvertedCase cases[] = {
      {"empty file", "", ""},
      {"only NUL bytes", std::string(4096, '\0'), ""},
      {"NUL first", std::string("\0", 1) + LineA + "\n", ""},
      {"NUL in the middle ends the text", LineA + "\r\n" + LineB + std::string("\0", 1) + LineA + "\n", RowA + RowB},
      {"LF only", LineA + "\n" + LineB + "\n", RowA + RowB},
      {"CR only", LineA + "\r" + LineB + "\r", RowA + RowB},
      {"CR LF", LineA + "\r\n" + LineB + "\r\n", RowA + RowB},
      {"no break after the last line", LineA + "\n" + LineB, RowA + RowB},
      {"mixed endings", LineA + "\r\n" + LineB + "\n" + LineA + "\r" + LineB, RowA + RowB + RowA + RowB},
      {"LF CR encloses an empty line", LineA + "\n\r" + LineB + "\n", RowA + RowB + EmptyRow},
      {"bytes 128 to 255 in tokens and remark", "NS60E\xe9 30/40\xff N\xc3\xa9 # caf\xe9 " + high + "\n",
       Row({"NS60E\xe9", "30/40\xff", "?", "?", "?", "?", "N\xc3\xa9", "# caf\xe9 " + high})},
      {"bytes 128 to 255 in a remark", LineA + " #" + high + "\n",
       Row({"NS60E", "30/40", "90.0", "60.0", "29.4", "40.4", "N", "Misfit=0.6 #" + high})},
      {"a degree sign in a trend/plunge token", "NS60E 30/4\xb0 N\n",
       Row({"NS60E", "30/4\xb0", "90.0", "60.0", "?", "?", "N", ""})},
      {"a token of 10,000 digits", "NS60E " + tenThousandNines + "/40 N\n",
       Row({"NS60E", tenThousandNines + "/40", "90.0", "60.0", "?", "?", "N", ""})},
      {"an azimuth token of 10,000 characters", "NS60E " + azimuthOfTenThousand + " N\n",
       Row({"NS60E", azimuthOfTenThousand, "90.0", "60.0", "30.0", "40.9", "N", ""})},
      {"a plane token of 10,000 characters", std::string(10000, 'N') + " 30/40 N\n",
       Row({std::string(10000, 'N'), "30/40", "?", "?", "?", "?", "N", ""})},
      {"one line of 1 MB with a remark", LineA + " # " + megabyte + "\n",
       Row({"NS60E", "30/40", "90.0", "60.0", "29.4", "40.4", "N", "Misfit=0.6 # " + megabyte})},
      {"one line of 1 MB without a space", "N" + megabyte + "\n", Row({"", "", "?", "?", "?", "?", "N" + megabyte, ""})},
      {"32,766 lines, the most a file may hold", Repeat(LineA + "\n", 32766), Repeat(RowA, 32766)},
  };
  for (const ConvertedCase& test : cases) {
    SCOPED_TRACE(test.name);
    ExpectConverted(test.input, test.expected);
  }
}

// Numbers no field notebook holds, in every notation that reads a number.
// Each row: the template ('#' stands for the number), then the cells 3 to 6
// and the remark for the numbers that read, the rest being unreadable.
struct NumberNotation {
  const char* line;                                  // "#" is replaced by the number
  std::vector<std::string> unreadable;               // cells 3 to 6 and remark when the number is refused
  std::vector<std::pair<std::string, std::vector<std::string>>> readable;  // number -> cells 3 to 6 and remark
};

TEST(HostileInput, OutlandishNumbersInEveryNotation) {
  const std::vector<std::string> numbers = {"1E4000", "1E39", "-1E39", "1E-45", "1E",   ".",
                                            "+.",     "-",    "1.2.3", "0x10",  "NaN", "INF"};
  const std::vector<std::string> zeroAzimuth = {"90.0", "60.0", "0.0", "0.0", ""};
  const std::vector<std::string> horizontalZero = {"0.0", "0.0", "0.0", "0.0", ""};
  const std::vector<std::string> quadrantRead = {"90.0", "60.0", "30.0", "40.9", ""};
  const std::vector<std::string> trendZero = {"90.0", "60.0", "20.0", "30.6", "Misfit=18.7 "};
  const std::vector<std::string> plungeZero = {"90.0", "60.0", "8.2", "13.9", "Misfit=25.7 "};
  const std::vector<std::string> rakeOneEast = {"90.0", "60.0", "0.5", "0.9", ""};
  const NumberNotation notations[] = {
      // Dip of the NS form: one to three characters.
      {"NS#E AN30E N", {"?", "?", "?", "?", ""}, {{".", {"90.0", "0.0", "30.0", "0.0", ""}}, {"+.", {"90.0", "0.0", "30.0", "0.0", ""}}}},
      // Strike of the quadrant form: one or two characters before the strike letter.
      {"N#E60S AN30E N", {"?", "?", "?", "?", ""}, {{".", quadrantRead}, {"+.", quadrantRead}}},
      // Trend and plunge: an unreadable number leaves the striae unread, nothing else.
      {"NS60E #/40 N",
       {"90.0", "60.0", "?", "?", ""},
       {{"1E-45", trendZero}, {"1E", {"90.0", "60.0", "20.2", "30.9", "Misfit=18.0 "}}, {".", trendZero}, {"+.", trendZero}}},
      {"NS60E 30/# N",
       {"90.0", "60.0", "?", "?", ""},
       {{"1E-45", plungeZero}, {"1E", {"90.0", "60.0", "8.7", "14.7", "Misfit=25.1 "}}, {".", plungeZero}, {"+.", plungeZero}}},
      // Rake: one or two characters; a letter in third place ends the rake (R1E4000N is R1E).
      {"NS60E R#N N",
       {"90.0", "60.0", "?", "?", ""},
       {{"1E4000", rakeOneEast}, {"1E39", rakeOneEast}, {"1E-45", rakeOneEast}, {"1E", rakeOneEast}, {".", zeroAzimuth}, {"+.", zeroAzimuth}}},
      {"NS60E P#N N", {"90.0", "60.0", "?", "?", ""}, {{"1E-45", zeroAzimuth}, {".", zeroAzimuth}, {"+.", zeroAzimuth}}},
      {"NS60E AN#E N", {"90.0", "60.0", "?", "?", ""}, {{"1E-45", zeroAzimuth}, {".", zeroAzimuth}, {"+.", zeroAzimuth}}},
      // A horizontal plane whose azimuth cannot be read says so in the remark.
      {"H AN#E N", {"0.0", "0.0", "?", "?", "! Error in striae "}, {{"1E-45", horizontalZero}, {".", horizontalZero}, {"+.", horizontalZero}}},
  };
  for (const NumberNotation& notation : notations) {
    std::string input, expected;
    for (const std::string& number : numbers) {
      std::string line = notation.line;
      line.replace(line.find('#'), 1, number);
      std::vector<std::string> outcome = notation.unreadable;
      for (const auto& [readNumber, cells] : notation.readable)
        if (readNumber == number) outcome = cells;
      const std::size_t firstBlank = line.find(' '), secondBlank = line.find(' ', firstBlank + 1);
      input += line + "\n";
      expected += Row({line.substr(0, firstBlank), line.substr(firstBlank + 1, secondBlank - firstBlank - 1), outcome[0],
                       outcome[1], outcome[2], outcome[3], line.substr(secondBlank + 1), outcome[4]});
    }
    SCOPED_TRACE(notation.line);
    const ConverterRun run = ConvertBytes(input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(WithoutProblemSummary(run.err), "");
    EXPECT_EQ(run.out, expected);
  }
}

// Binary files opened by mistake: read up to the first NUL, every line a row,
// every rule of the stages kept.
TEST(HostileInput, RandomBytesLoadAndKeepEveryRule) {
  std::mt19937 random(20240611);
  for (bool withNul : {true, false}) {
    std::string bytes(64 * 1024, '\0');
    for (char& byte : bytes) {
      byte = static_cast<char>(random() % 256);
      if (!withNul && byte == '\0') byte = '\n';
    }
    SCOPED_TRACE(withNul ? "random bytes" : "random bytes without NUL");
    const ConverterRun run = ConvertBytes(bytes);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(WithoutProblemSummary(run.err), "");
    std::size_t rows = 0;
    for (std::size_t at = run.out.find("\r\n"); at != std::string::npos; at = run.out.find("\r\n", at + 2)) ++rows;
    EXPECT_EQ(rows, SplitIntoLines(bytes).size());
    EXPECT_EQ(CheckPipeline(bytes), "");
  }
}

// What the converter refuses: exit status 1, the message, nothing written,
// and an existing output file left as it was.
struct RefusedCase {
  const char* name;
  std::string inputName;  // in the scratch folder; "" means a folder named "folder.txt"
  std::string input;
  std::string message;  // "{input}" stands for the input's path as given
};

TEST(HostileInput, RefusedFilesLeaveTheOutputAlone) {
  const RefusedCase cases[] = {
      {"32,767 lines", "long.txt", Repeat(LineA + "\n", 32767), "The data file contains too many data.\n"},
      {"32,766 lines and an empty one", "long.txt", Repeat(LineA + "\n", 32766) + "\n",
       "The data file contains too many data.\n"},
      {"a folder", "", "", "Cannot open the file {input}: Is a directory\n"},
      {"a missing file", "missing.txt", "", "Cannot open the file {input}: No such file or directory\n"},
  };
  for (const RefusedCase& test : cases) {
    SCOPED_TRACE(test.name);
    ScratchFolder folder;
    std::string input = folder / (test.inputName.empty() ? "folder.txt" : test.inputName);
    if (test.inputName.empty()) std::filesystem::create_directory(input);
    else if (test.inputName != "missing.txt") WriteBytes(input, test.input);
    WriteBytes(folder / "out.txt", "earlier result\r\n");
    std::string message = test.message;
    if (const std::size_t at = message.find("{input}"); at != std::string::npos) message.replace(at, 7, input);

    const ConverterRun toStandardOutput = RunConverter({input});
    EXPECT_EQ(toStandardOutput.status, 1);
    EXPECT_EQ(toStandardOutput.err, message);
    EXPECT_EQ(toStandardOutput.out, "");

    const ConverterRun toFile = RunConverter({"-o", folder / "out.txt", input});
    EXPECT_EQ(toFile.status, 1);
    EXPECT_EQ(toFile.err, message);
    EXPECT_EQ(ReadBytes(folder / "out.txt"), "earlier result\r\n");

    EXPECT_EQ(RunConverter({"-o", folder / "new.txt", input}).status, 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "new.txt"));
  }
}

// Devices and pipes that never end: reading stops at the first NUL, or once
// the file certainly holds too many lines, so the load ends either way.
TEST(HostileInput, EndlessInputsEndTheirLoad) {
  const ConverterRun zeros = RunConverter({"/dev/zero"});
  EXPECT_EQ(zeros.status, 0);
  EXPECT_EQ(zeros.out, "");

  ScratchFolder folder;
  const std::string pipe = folder / "endless";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  std::signal(SIGPIPE, SIG_IGN);  // the writer learns of the converter's end from EPIPE
  std::thread writer([&] {
    const int fd = ::open(pipe.c_str(), O_WRONLY);
    const std::string lines = Repeat(LineA + "\n", 1000);
    while (fd >= 0 && ::write(fd, lines.data(), lines.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
  });
  const ConverterRun endless = RunConverter({pipe});
  writer.join();
  EXPECT_EQ(endless.status, 1);
  EXPECT_EQ(endless.err, "The data file contains too many data.\n");
  EXPECT_EQ(endless.out, "");
}

// What a file claims or a stream keeps sending never sets how much memory a
// load takes: under a 512 MiB address-space limit a sparse terabyte file
// loads what comes before its hole, and a stream without line breaks, or a
// file larger than the input limit, is refused as too long.
TEST(HostileInput, HugeInputsUnderAMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space, so it cannot run under a limit";
#endif
  const Streams limited{.launcher = {"prlimit", "--as=" + std::to_string(512 << 20), "--"}};
  ScratchFolder folder;
  WriteBytes(folder / "sparse.txt", LineA + "\n");
  ASSERT_EQ(::truncate((folder / "sparse.txt").c_str(), off_t{1} << 40), 0);
  const ConverterRun sparse = RunConverter({folder / "sparse.txt"}, limited);
  EXPECT_EQ(sparse.status, 0);
  EXPECT_EQ(WithoutProblemSummary(sparse.err), "");  // the hole reads as NUL bytes, which end the text
  EXPECT_EQ(sparse.out, RowA);

  WriteBytes(folder / "large.txt", std::string((32 << 20) + 1, 'x'));
  const ConverterRun large = RunConverter({folder / "large.txt"}, limited);
  EXPECT_EQ(large.status, 1);
  EXPECT_EQ(large.err, "The data file contains too many data.\n");

  int pipe[2];
  ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
  std::signal(SIGPIPE, SIG_IGN);  // the writer learns of the converter's end from EPIPE
  std::thread writer([fd = pipe[1]] {
    const std::string block(1 << 16, 'a');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  });
  Streams fromPipe = limited;
  fromPipe.inDescriptor = pipe[0];
  const ConverterRun endless = RunConverter({"-"}, fromPipe);
  ::close(pipe[0]);
  writer.join();
  EXPECT_EQ(endless.status, 1);
  EXPECT_EQ(endless.err, "The data file contains too many data.\n");
  EXPECT_EQ(endless.out, "");
}

}  // namespace
}  // namespace kelvane
