#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "FifoReader.h"
#include "SaveTestSupport.h"
#include "SmallDisk.h"
#include "TemporaryFolder.h"
#include "files/AtomicFile.h"

namespace kelvane {
namespace {

using Names = std::vector<std::string>;

mode_t PermissionsOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

mode_t KindOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & S_IFMT;
}

// Writes and expects success.
void ExpectWritten(const std::string& path, const std::string& bytes) {
  std::string error;
  EXPECT_TRUE(WriteFileAtomically(path, bytes, error)) << error;
  EXPECT_EQ(error, "");
}

// Writes and expects failure with exactly this reason.
void ExpectRefused(const std::string& path, const std::string& message) {
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(path, "new\r\n", error));
  EXPECT_EQ(error, message);
}

// Runs in a child process: writes a megabyte under a 4 KiB file size limit,
// prints the error in brackets and exits with 0 when the write failed.
[[noreturn]] void WriteUnderSizeLimit(const std::string& path) {
  const rlimit limit{4096, RLIM_INFINITY};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, SIG_IGN);
  std::string error;
  const bool written = WriteFileAtomically(path, std::string(1 << 20, 'x'), error);
  std::cerr << "[" << error << "]";
  std::exit(written ? 1 : 0);
}

class AtomicFile : public ::testing::Test {
 protected:
  TemporaryFolder folder_;
};

TEST_F(AtomicFile, CreatesANewFile) {
  const mode_t mask = ::umask(022);
  ExpectWritten(folder_ / "out.txt", "a\tb\r\n");
  ::umask(mask);
  EXPECT_EQ(ReadBytes(folder_ / "out.txt"), "a\tb\r\n");
  EXPECT_EQ(PermissionsOf(folder_ / "out.txt"), 0644u);
  EXPECT_EQ(folder_.Names(), (Names{"out.txt"}));
}

TEST_F(AtomicFile, ReplacingKeepsThePermissionBits) {
  for (const mode_t mode : {0600u, 0640u, 0755u, 0444u}) {
    SCOPED_TRACE(::testing::Message() << std::oct << mode);
    if (mode == 0444 && ::geteuid() != 0) continue;  // refused to an ordinary user, as the shell refuses it
    const std::string path = folder_.Write("out.mvx", "a much longer old content\r\n");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ExpectWritten(path, "new\r\n");
    EXPECT_EQ(ReadBytes(path), "new\r\n");
    EXPECT_EQ(PermissionsOf(path), mode);
    EXPECT_EQ(folder_.Names(), (Names{"out.mvx"}));
    ::chmod(path.c_str(), 0644);
  }
}

TEST_F(AtomicFile, SymbolicLinkKeepsPointingAtItsFile) {
  const std::string target = folder_.Write("real.txt", "old\r\n");
  const std::string link = folder_ / "link.txt";
  ASSERT_EQ(::symlink("real.txt", link.c_str()), 0);
  ExpectWritten(link, "new\r\n");
  EXPECT_EQ(KindOf(link), static_cast<mode_t>(S_IFLNK));
  EXPECT_EQ(ReadBytes(target), "new\r\n");
  EXPECT_EQ(folder_.Names(), (Names{"link.txt", "real.txt"}));
}

TEST_F(AtomicFile, FailedWriteLeavesTheTargetAndNoTemporaryFile) {
  const std::string path = folder_.Write("target.txt", "old\r\n");
  // In a child process: a file size limit makes the writing fail half way.
  EXPECT_EXIT(WriteUnderSizeLimit(path), ::testing::ExitedWithCode(0),
              "\\[File too large\\]");
  EXPECT_EQ(ReadBytes(path), "old\r\n");
  EXPECT_EQ(folder_.Names(), (Names{"target.txt"}));
}

TEST_F(AtomicFile, ErrorIsTheSystemsReason) {
  ExpectRefused(folder_ / "no such folder/out.txt", "No such file or directory");
  std::filesystem::create_directory(folder_ / "folder.txt");
  ExpectRefused(folder_ / "folder.txt", "Is a directory");
  EXPECT_EQ(folder_.Names(), (Names{"folder.txt"}));
}

TEST_F(AtomicFile, DeviceIsWrittenInPlace) {
  ExpectWritten("/dev/null", "a\r\n");
  EXPECT_EQ(KindOf("/dev/null"), static_cast<mode_t>(S_IFCHR));
  ExpectRefused("/dev/full", "No space left on device");
  EXPECT_EQ(KindOf("/dev/full"), static_cast<mode_t>(S_IFCHR));
}

// A node of the full device made for the test: written in place, the write
// error reported, the node itself still there and still that device, no
// temporary file beside it.
TEST_F(AtomicFile, DeviceNodeInAFolderIsWrittenInPlace) {
  const std::string node = folder_ / "full";
  if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "cannot make a device node (needs root): " << std::strerror(errno);
  if (const int probe = ::open(node.c_str(), O_WRONLY | O_CLOEXEC); probe >= 0)
    ::close(probe);
  else
    GTEST_SKIP() << "device nodes cannot be opened in this folder: " << std::strerror(errno);
  ExpectRefused(node, "No space left on device");
  struct stat status {};
  ASSERT_EQ(::stat(node.c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  EXPECT_EQ(status.st_rdev, makedev(1, 7));
  EXPECT_EQ(folder_.Names(), (Names{"full"}));
}

// A disk that is full, that fills up part way through the save, or that is
// read-only refuses the save with the system's reason; its folder keeps every
// entry as it was: the earlier file whole, no new or temporary file.
TEST_F(AtomicFile, DiskThatCannotTakeTheSaveKeepsTheEarlierFile) {
  std::string why;
  if (!testing::EnterPrivateMountNamespace(why)) GTEST_SKIP() << why;
  const std::string bytes(80 * 1024, 'n');  // more than the disk holds
  const struct {
    const char* name;
    void (*prepare)(const testing::SmallDisk& disk, std::string& why);
    std::string reason;
  } cases[] = {
      {"full", [](const testing::SmallDisk& disk, std::string&) { disk.FillUp(); }, "No space left on device"},
      {"full half way", [](const testing::SmallDisk&, std::string&) {}, "No space left on device"},
      {"read-only", [](const testing::SmallDisk& disk, std::string& why) { why = disk.MakeReadOnly(); },
       "Read-only file system"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string folder = folder_ / test.name;
    const testing::SmallDisk disk(folder);
    if (!disk.Unavailable().empty()) GTEST_SKIP() << disk.Unavailable();
    WriteBytes(folder + "/result.txt", "earlier result\r\n");
    test.prepare(disk, why);
    if (!why.empty()) GTEST_SKIP() << why;
    const testing::FolderState before = testing::StateOf(folder);
    for (const char* name : {"/result.txt", "/new.txt"}) {
      std::string error;
      EXPECT_FALSE(WriteFileAtomically(folder + name, bytes, error)) << name;
      EXPECT_EQ(error, test.reason) << name;
    }
    EXPECT_TRUE(testing::StateOf(folder) == before) << "the folder changed";
  }
}

// More than a pipe holds at once, so the save goes on as the reader drains it.
TEST_F(AtomicFile, FifoWithAReaderReceivesEveryByteInPlace) {
  const std::string fifo = folder_ / "pipe.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string bytes(80 * 1024, 'x');
  testing::FifoReader reader(fifo);
  ExpectWritten(fifo, bytes);
  EXPECT_TRUE(reader.Received() == bytes);
  EXPECT_EQ(KindOf(fifo), static_cast<mode_t>(S_IFIFO));
  EXPECT_EQ(folder_.Names(), (Names{"pipe.txt"}));
}

TEST_F(AtomicFile, FifoWithoutAReaderFailsAtOnce) {
  const std::string fifo = folder_ / "pipe.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ExpectRefused(fifo, "No such device or address");
  EXPECT_EQ(KindOf(fifo), static_cast<mode_t>(S_IFIFO));
  EXPECT_EQ(folder_.Names(), (Names{"pipe.txt"}));
}

}  // namespace
}  // namespace kelvane
