/*
 * Checks WriteFileAtomically by what it leaves on disk: the bytes, the permission bits, the kind
 * of the entry and the names in the folder, along with the error text. The fixture gives each test
 * its own temporary folder, and listing all its names shows any temporary file left behind.
 * Regular files and links are tested for replacement, devices and FIFOs for being written in
 * place.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "TemporaryFolder.h"
#include "files/AtomicFile.h"

namespace kelvane {
namespace {

using Names = std::vector<std::string>;

mode_t PermissionsOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  // The mask keeps the set-user-ID, set-group-ID and sticky bits besides the nine access bits.
  return status.st_mode & 07777;
}

mode_t KindOf(const std::string& path) {
  struct stat status {};
  // lstat does not follow a link, so a symbolic link is reported as a link and not as the file it
  // points to.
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
  // Only the soft limit is lowered to 4096 bytes.
  const rlimit limit{4096, RLIM_INFINITY};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  // Passing the limit raises SIGXFSZ, which by default kills the process; when ignored, the write
  // fails with EFBIG instead and the error can be reported.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string error;
  const bool written = WriteFileAtomically(path, std::string(1 << 20, 'x'), error);
  // EXPECT_EXIT matches its pattern against standard error; the brackets show that the message
  // holds nothing more.
  std::cerr << "[" << error << "]";
  std::exit(written ? 1 : 0);
}

class AtomicFile : public testing::Test {
 protected:
  TemporaryFolder folder_;
};

TEST_F(AtomicFile, CreatesANewFile) {
  // The mask is fixed so that the expected mode does not depend on the caller's: 0666 without 022
  // is 0644. It belongs to the whole process, so it is put back after the write.
  const mode_t mask = ::umask(022);
  ExpectWritten(folder_.PathOf("out.txt"), "a\tb\r\n");
  ::umask(mask);
  EXPECT_EQ(TemporaryFolder::Read(folder_.PathOf("out.txt")), "a\tb\r\n");
  EXPECT_EQ(PermissionsOf(folder_.PathOf("out.txt")), 0644u);
  EXPECT_EQ(folder_.Names(), (Names{"out.txt"}));
}

TEST_F(AtomicFile, ReplacingKeepsThePermissionBits) {
  for (const mode_t mode : {0600u, 0640u, 0755u, 0444u}) {
    SCOPED_TRACE(testing::Message() << std::oct << mode);
    if (mode == 0444 && ::geteuid() != 0) continue;  // refused to an ordinary user, as the shell refuses it
    // The old content is longer than the new, so a tail left from overwriting without truncation
    // would show.
    const std::string path = folder_.Write("out.mvx", "a much longer old content\r\n");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ExpectWritten(path, "new\r\n");
    EXPECT_EQ(TemporaryFolder::Read(path), "new\r\n");
    EXPECT_EQ(PermissionsOf(path), mode);
    EXPECT_EQ(folder_.Names(), (Names{"out.mvx"}));
    ::chmod(path.c_str(), 0644);
  }
}

TEST_F(AtomicFile, SymbolicLinkKeepsPointingAtItsFile) {
  const std::string target = folder_.Write("real.txt", "old\r\n");
  const std::string link = folder_.PathOf("link.txt");
  // The link text is relative and is resolved from the link's own folder, not from the working
  // directory.
  ASSERT_EQ(::symlink("real.txt", link.c_str()), 0);
  ExpectWritten(link, "new\r\n");
  EXPECT_EQ(KindOf(link), static_cast<mode_t>(S_IFLNK));
  EXPECT_EQ(TemporaryFolder::Read(target), "new\r\n");
  EXPECT_EQ(folder_.Names(), (Names{"link.txt", "real.txt"}));
}

TEST_F(AtomicFile, FailedWriteLeavesTheTargetAndNoTemporaryFile) {
  const std::string path = folder_.Write("target.txt", "old\r\n");
  // In a child process: a file size limit makes the writing fail half way.
  EXPECT_EXIT(WriteUnderSizeLimit(path), testing::ExitedWithCode(0),
              "\\[File too large\\]");
  // The old bytes must survive whole, although the child had begun to write a megabyte.
  EXPECT_EQ(TemporaryFolder::Read(path), "old\r\n");
  EXPECT_EQ(folder_.Names(), (Names{"target.txt"}));
}

TEST_F(AtomicFile, ErrorIsTheSystemsReason) {
  ExpectRefused(folder_.PathOf("no such folder/out.txt"), "No such file or directory");
  std::filesystem::create_directory(folder_.PathOf("folder.txt"));
  ExpectRefused(folder_.PathOf("folder.txt"), "Is a directory");
  EXPECT_EQ(folder_.Names(), (Names{"folder.txt"}));
}

TEST_F(AtomicFile, DeviceIsWrittenInPlace) {
  ExpectWritten("/dev/null", "a\r\n");
  // Renaming a new file over the device would leave a regular file here.
  EXPECT_EQ(KindOf("/dev/null"), static_cast<mode_t>(S_IFCHR));
  // /dev/full opens normally and fails every write with ENOSPC, so this reaches the error path of
  // writing, not of opening.
  ExpectRefused("/dev/full", "No space left on device");
  EXPECT_EQ(KindOf("/dev/full"), static_cast<mode_t>(S_IFCHR));
}

TEST_F(AtomicFile, FifoWithAReaderIsWrittenInPlace) {
  const std::string fifo = folder_.PathOf("pipe.txt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // O_NONBLOCK lets the reading end open before there is a writer. It must be open before the
  // write, and the five bytes fit the pipe's buffer, so one thread can do both.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ExpectWritten(fifo, "a\tb\r\n");
  char buffer[16] = {};
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 5);
  // The buffer is zeroed and longer than the text, so it ends in a NUL for this comparison.
  EXPECT_STREQ(buffer, "a\tb\r\n");
  ::close(reader);
  EXPECT_EQ(KindOf(fifo), static_cast<mode_t>(S_IFIFO));
  EXPECT_EQ(folder_.Names(), (Names{"pipe.txt"}));
}

TEST_F(AtomicFile, FifoWithoutAReaderFailsAtOnce) {
  const std::string fifo = folder_.PathOf("pipe.txt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // This is the text of ENXIO, which a non-blocking open for writing gives when nobody reads; a
  // blocking open would wait and hang the test.
  ExpectRefused(fifo, "No such device or address");
  EXPECT_EQ(KindOf(fifo), static_cast<mode_t>(S_IFIFO));
  EXPECT_EQ(folder_.Names(), (Names{"pipe.txt"}));
}

}  // namespace
}  // namespace kelvane
