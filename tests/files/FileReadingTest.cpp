#include <gtest/gtest.h>

#include <string>

#include "TemporaryFolder.h"
#include "files/FileReading.h"
#include "records/TextLines.h"

namespace kelvane {
namespace {

TEST(FileNameOf, IsThePartAfterTheLastSlash) {
  EXPECT_EQ(FileNameOf("/home/geo/data/site.txt"), "site.txt");
  EXPECT_EQ(FileNameOf("site.txt"), "site.txt");
  EXPECT_EQ(FileNameOf("C:\\data\\site.txt"), "C:\\data\\site.txt");
  EXPECT_EQ(FileNameOf("/data/"), "");
}

TEST(ReadTextFile, ReadsUpToTheFirstNul) {
  using namespace std::string_literals;
  TemporaryFolder folder;
  EXPECT_EQ(ReadTextFile(folder.Write("nul.txt", "NS60E R30N N\n\0tail"s), 100), "NS60E R30N N\n");
  // An endless device of NULs is an empty text, read at once.
  EXPECT_EQ(ReadTextFile("/dev/zero", 100), "");
}

TEST(ReadTextFile, StopsOnceTheLineLimitIsCertainlyPassed) {
  TemporaryFolder folder;
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "x\r\n";  // several read chunks
  const auto read = ReadTextFile(folder.Write("long.txt", text), 10);
  ASSERT_TRUE(read.has_value());
  EXPECT_LT(read->size(), text.size());
  EXPECT_GT(SplitIntoLines(*read).size(), 10u);
  // At the limit the whole text is read.
  EXPECT_EQ(ReadTextFile(folder.Write("limit.txt", "a\r\nb\r\n"), 2), "a\r\nb\r\n");
}

TEST(ReadTextFile, FolderOrMissingFileCannotBeRead) {
  TemporaryFolder folder;
  EXPECT_FALSE(ReadTextFile(folder.PathOf(""), 10).has_value());
  EXPECT_FALSE(ReadTextFile(folder.PathOf("missing.txt"), 10).has_value());
}

}  // namespace
}  // namespace kelvane
