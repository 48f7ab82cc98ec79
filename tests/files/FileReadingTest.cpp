#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

#include "TemporaryFolder.h"
#include "files/FileReading.h"
#include "records/TextLines.h"

namespace kelvane {
namespace {

using namespace std::string_literals;
using Outcome = InputText::Outcome;

TEST(FileNameOf, IsThePartAfterTheLastSlash) {
  const std::pair<std::string, std::string> cases[] = {
      {"/home/geo/data/site.txt", "site.txt"}, {"site.txt", "site.txt"}, {"C:\\data\\site.txt", "C:\\data\\site.txt"},
      {"/data/", "data"},  // a folder named with its slash still has a name
      {"data//", "data"},  {"/", "/"},                                    {"", ""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(FileNameOf(path), name) << path;
}

void ExpectRead(const InputText& input, const std::string& text) {
  EXPECT_EQ(input.outcome, Outcome::Read);
  EXPECT_EQ(input.text, text);
}

TEST(ReadTextFile, ReadsUpToTheFirstNul) {
  TemporaryFolder folder;
  ExpectRead(ReadTextFile(folder.Write("nul.txt", "NS60E R30N N\n\0tail"s), 100), "NS60E R30N N\n");
  // An endless device of NULs is an empty text, read at once.
  ExpectRead(ReadTextFile("/dev/zero", 100), "");
}

TEST(ReadTextFile, StopsOnceTheLineLimitIsCertainlyPassed) {
  TemporaryFolder folder;
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "x\r\n";  // several read chunks
  const InputText read = ReadTextFile(folder.Write("long.txt", text), 10);
  ASSERT_EQ(read.outcome, Outcome::Read);
  EXPECT_LT(read.text.size(), text.size());
  EXPECT_GT(SplitIntoLines(read.text).size(), 10u);
  // At the limit the whole text is read.
  ExpectRead(ReadTextFile(folder.Write("limit.txt", "a\r\nb\r\n"), 2), "a\r\nb\r\n");
}

TEST(ReadTextFile, FolderOrMissingFileCannotBeOpenedAndSaysWhy) {
  TemporaryFolder folder;
  const std::pair<std::string, int> cases[] = {{folder.Path().string() + "/", EISDIR}, {folder / "missing.txt", ENOENT}};
  for (const auto& [path, error] : cases) {
    const InputText read = ReadTextFile(path, 10);
    EXPECT_EQ(read.outcome, Outcome::CannotOpen) << path;
    EXPECT_EQ(read.error, error) << path;
  }
}

// One line without a break, as long as the limit allows and one byte longer.
TEST(ReadTextFile, InputBeyondTheByteLimitIsTooLarge) {
  TemporaryFolder folder;
  const std::string atLimit(MaximumInputBytes, 'x');
  EXPECT_EQ(ReadTextFile(folder.Write("limit.txt", atLimit), 10).text.size(), MaximumInputBytes);
  const InputText beyond = ReadTextFile(folder.Write("beyond.txt", atLimit + "x"), 10);
  EXPECT_EQ(beyond.outcome, Outcome::TooLarge);
  EXPECT_EQ(beyond.text, "");
}

// A file that claims a terabyte is read by what it holds, not by its size.
TEST(ReadTextFile, SparseTerabyteFileReadsWhatComesBeforeItsHole) {
  TemporaryFolder folder;
  const std::string path = folder.Write("sparse.txt", "NS60E 30/40 N\n");
  ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 40), 0);
  ExpectRead(ReadTextFile(path, 10), "NS60E 30/40 N\n");
}

// A stream without line breaks that never ends stops at the byte limit.
TEST(ReadTextFrom, EndlessStreamWithoutLineBreaksIsTooLarge) {
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  std::thread writer([fd = pipe[1]] {
    const std::string block(1 << 16, 'a');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  });
  const InputText read = ReadTextFrom(pipe[0], 32766);
  ::close(pipe[0]);
  writer.join();
  std::signal(SIGPIPE, previous);
  EXPECT_EQ(read.outcome, Outcome::TooLarge);
}

// A descriptor is read from where it stands, and stays open.
TEST(ReadTextFrom, ReadsFromWhereTheDescriptorStands) {
  TemporaryFolder folder;
  const int fd = ::open(folder.Write("in.txt", "first\nsecond\n").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::lseek(fd, 6, SEEK_SET), 6);
  ExpectRead(ReadTextFrom(fd, 10), "second\n");
  EXPECT_NE(::fcntl(fd, F_GETFD), -1) << "the descriptor was closed";
  ::close(fd);
}

}  // namespace
}  // namespace kelvane
