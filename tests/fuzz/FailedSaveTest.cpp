// Saving that fails never costs the user a file: the converter's exit status
// is 1, its message names the file and the system's reason, an existing file
// comes through unchanged and no temporary file is left behind. Targets that
// are not regular files are written in place, never replaced. The workbook's
// temporary folder, and the signals that end the converter, as the converter
// routes them (the saving code's own tests follow each case in detail).
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

#include "ConverterProcess.h"

namespace kelvane {
namespace {

using namespace testing;  // the converter runner and scratch folders

const std::string EarlierResult = "earlier result\r\n";

// Mounts made by this test process stay in a mount namespace of its own, so
// none of them outlives the process or shows outside it.
bool EnterPrivateMountNamespace(std::string& reason) {
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    reason = std::string("no mount namespace of our own (needs root): ") + std::strerror(errno);
    return false;
  }
  return true;
}

// A small tmpfs mounted on a new folder, unmounted at the end of the scope.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& folder) : folder_(folder) {
    std::filesystem::create_directory(folder_);
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool Mounted() const { return mounted_; }
  bool MakeReadOnly() const { return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
  // Writes a filler file until the disk refuses more.
  void FillUp() const {
    const int fd = ::open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'f');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
  }

 private:
  std::string folder_;
  bool mounted_ = false;
};

class FailedSave : public ::testing::Test {
 protected:
  void SetUp() override {
    // A few hundred rows: more than the small disk can take.
    std::string lines;
    for (int i = 0; i < 2000; ++i) lines += "NS60E 30/40 N # site\n";
    WriteBytes(folder_ / "input.txt", lines);
  }

  ConverterRun SaveTo(const std::string& target) { return RunConverter({"-o", target, folder_ / "input.txt"}); }

  // Refused with the target named as it was given.
  void ExpectRefused(const ConverterRun& run, const std::string& target, const std::string& reason) {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Cannot write the file " + target + ": " + reason + "\n");
  }

  // The folder holds exactly these entries: no temporary file is left.
  void ExpectEntries(const std::filesystem::path& folder, std::vector<std::string> names) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) found.push_back(entry.path().filename());
    std::sort(found.begin(), found.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(found, names);
  }

  // A small tmpfs at diskFolder_ holding result.txt with the earlier result;
  // false with the reason when this machine does not let the test mount one.
  bool MountSmallDisk(std::string& why) {
    if (!EnterPrivateMountNamespace(why)) return false;
    disk_ = std::make_unique<SmallDisk>(diskFolder_);
    if (!disk_->Mounted()) {
      why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return false;
    }
    WriteBytes(diskFolder_ + "/result.txt", EarlierResult);
    return true;
  }

  ScratchFolder folder_;
  const std::string diskFolder_ = folder_ / "disk";
  std::unique_ptr<SmallDisk> disk_;
};

TEST_F(FailedSave, MissingFolderIsNamedAndNothingIsCreated) {
  ExpectRefused(SaveTo(folder_ / "nowhere/result.txt"), folder_ / "nowhere/result.txt", "No such file or directory");
  ExpectEntries(folder_.Path(), {"input.txt"});
}

TEST_F(FailedSave, FullDiskKeepsTheEarlierFile) {
  std::string why;
  if (!MountSmallDisk(why)) GTEST_SKIP() << why;
  disk_->FillUp();

  ExpectRefused(SaveTo(diskFolder_ + "/result.txt"), diskFolder_ + "/result.txt", "No space left on device");
  EXPECT_EQ(ReadBytes(diskFolder_ + "/result.txt"), EarlierResult);
  ExpectRefused(SaveTo(diskFolder_ + "/new.txt"), diskFolder_ + "/new.txt", "No space left on device");
  ExpectEntries(diskFolder_, {"filler", "result.txt"});
}

TEST_F(FailedSave, ReadOnlyFolderKeepsTheEarlierFile) {
  std::string why;
  if (!MountSmallDisk(why)) GTEST_SKIP() << why;
  if (!disk_->MakeReadOnly()) GTEST_SKIP() << "cannot remount the tmpfs read-only: " << std::strerror(errno);

  ExpectRefused(SaveTo(diskFolder_ + "/result.txt"), diskFolder_ + "/result.txt", "Read-only file system");
  EXPECT_EQ(ReadBytes(diskFolder_ + "/result.txt"), EarlierResult);
  ExpectRefused(SaveTo(diskFolder_ + "/new.txt"), diskFolder_ + "/new.txt", "Read-only file system");
  ExpectEntries(diskFolder_, {"result.txt"});
}

TEST_F(FailedSave, ReplacedFileKeepsItsPermissions) {
  const std::string target = folder_ / "result.txt";
  WriteBytes(target, EarlierResult);
  std::filesystem::permissions(target, std::filesystem::perms(0640));
  const ConverterRun run = SaveTo(target);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(ReadBytes(target), EarlierResult);
  EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0640));
  ExpectEntries(folder_.Path(), {"input.txt", "result.txt"});
}

// A node of the full device made for the test: written in place, the write
// error reported, the node itself still there and still the device.
TEST_F(FailedSave, FullDeviceIsWrittenInPlaceAndItsErrorReported) {
  const std::string node = folder_ / "full";
  if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "cannot make a device node (needs root): " << std::strerror(errno);
  const int probe = ::open(node.c_str(), O_WRONLY);
  if (probe < 0) GTEST_SKIP() << "device nodes cannot be opened in this folder: " << std::strerror(errno);
  ::close(probe);

  ExpectRefused(SaveTo(node), node, "No space left on device");
  struct stat status {};
  ASSERT_EQ(::stat(node.c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  EXPECT_EQ(status.st_rdev, makedev(1, 7));
  ExpectEntries(folder_.Path(), {"full", "input.txt"});
}

TEST_F(FailedSave, FifoWithoutReaderIsReportedAtOnce) {
  const std::string pipe = folder_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  ExpectRefused(SaveTo(pipe), pipe, "No such device or address");
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  ExpectEntries(folder_.Path(), {"input.txt", "pipe"});
}

TEST_F(FailedSave, FifoWithReaderReceivesTheWholeOutput) {
  const std::string pipe = folder_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const ConverterRun expected = RunConverter({"--format", "mvx", folder_ / "input.txt"});
  ASSERT_EQ(expected.status, 0);

  // The reading end is open before the converter starts; a second writer
  // held here keeps the reader from seeing the end before the converter writes.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int holder = ::open(pipe.c_str(), O_WRONLY);
  ASSERT_GE(holder, 0);
  ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);
  std::string received;
  std::thread drain([&] {
    char buffer[4096];
    for (ssize_t count; (count = ::read(reader, buffer, sizeof buffer)) > 0;) received.append(buffer, count);
  });
  const ConverterRun run = RunConverter({"-o", pipe, "--format", "mvx", folder_ / "input.txt"});
  ::close(holder);
  drain.join();
  ::close(reader);

  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(WithoutProblemSummary(run.err), "");
  EXPECT_EQ(received, expected.out);
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// -o naming the standard output writes through the descriptor the shell set
// up: `>>` appends to what the file held, and after `{ echo header; ...; } > f`
// the header stays. Nothing else appears in the folder.
TEST_F(FailedSave, StandardOutputIsWrittenAsTheShellOpenedIt) {
  const ConverterRun expected = RunConverter({folder_ / "input.txt"});
  ASSERT_EQ(expected.status, 0);
  for (const char* name : {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/1"}) {
    SCOPED_TRACE(name);
    const std::string appended = folder_ / "appended.log", truncated = folder_ / "truncated.log";
    WriteBytes(appended, EarlierResult);
    const int appending = ::open(appended.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const int truncating = ::open(truncated.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_EQ(::write(truncating, "header\n", 7), 7);
    EXPECT_EQ(RunConverter({"-o", name, folder_ / "input.txt"}, {.outDescriptor = appending}).status, 0);
    EXPECT_EQ(RunConverter({"-o", name, folder_ / "input.txt"}, {.outDescriptor = truncating}).status, 0);
    ::close(appending);
    ::close(truncating);
    EXPECT_TRUE(ReadBytes(appended) == EarlierResult + expected.out);
    EXPECT_TRUE(ReadBytes(truncated) == "header\n" + expected.out);
    ExpectEntries(folder_.Path(), {"appended.log", "input.txt", "truncated.log"});
  }
}

// A read-only file is refused to an ordinary user as the shell refuses it,
// also in a folder the user may write; root writes it, keeping its bits.
TEST_F(FailedSave, ReadOnlyFileIsRefusedToAnOrdinaryUserAndWrittenByRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the file to another user and to write it as root";
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod((folder_ / "input.txt").c_str(), 0644), 0);
  const std::string target = folder_ / "result.txt";
  WriteBytes(target, EarlierResult);
  ASSERT_EQ(::chown(target.c_str(), 4201, 4201), 0);
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  const Streams ordinaryUser{.launcher = {"setpriv", "--reuid=4201", "--regid=4201", "--clear-groups", "--"}};
  const ConverterRun asUser = RunConverter({"-o", target, folder_ / "input.txt"}, ordinaryUser);
  if (asUser.err.find("setpriv") != std::string::npos) GTEST_SKIP() << "cannot run as an ordinary user: " << asUser.err;
  ExpectRefused(asUser, target, "Permission denied");
  EXPECT_EQ(ReadBytes(target), EarlierResult);
  ExpectEntries(folder_.Path(), {"input.txt", "result.txt"});

  EXPECT_EQ(SaveTo(target).status, 0);
  EXPECT_NE(ReadBytes(target), EarlierResult);
  EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0444));
  ExpectEntries(folder_.Path(), {"input.txt", "result.txt"});
}

// The workbook is made in the temporary folder: one that is missing, not a
// folder, or not writable fails the export with a reason naming it, and the
// library's own "[ERROR]" lines never reach standard error.
TEST_F(FailedSave, WorkbookSaysWhyItsTemporaryFolderFails) {
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod((folder_ / "input.txt").c_str(), 0644), 0);
  std::filesystem::create_directory(folder_ / "closed");
  ASSERT_EQ(::chmod((folder_ / "closed").c_str(), 0555), 0);
  // Run by an ordinary user, the converter is that user already.
  const std::vector<std::string> ordinaryUser =
      ::geteuid() == 0 ? std::vector<std::string>{"setpriv", "--reuid=4201", "--regid=4201", "--clear-groups", "--"}
                       : std::vector<std::string>{};
  const struct {
    const char* name;
    std::string temporary;
    std::string reason;
    std::vector<std::string> launcher;
  } cases[] = {
      {"a missing folder", "/nonexistent", "the temporary folder /nonexistent is missing", {}},
      {"a file", folder_ / "input.txt",
       "the temporary folder " + folder_ / "input.txt" + " cannot be used: Not a directory", {}},
      {"a folder the user cannot write", folder_ / "closed",
       "the temporary folder " + folder_ / "closed" + " cannot be used: Permission denied", ordinaryUser},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string target = folder_ / "faults.xlsx";
    const ConverterRun run = RunConverter({"-o", target, folder_ / "input.txt"},
                                          {.launcher = test.launcher, .environment = {"TMPDIR=" + test.temporary}});
    if (run.err.find("setpriv") != std::string::npos) GTEST_SKIP() << "cannot run as an ordinary user: " << run.err;
    ExpectRefused(run, target, test.reason);
    ExpectEntries(folder_.Path(), {"closed", "input.txt"});
  }
}

TEST_F(FailedSave, WorkbookSaysItsTemporaryFolderIsFull) {
  std::string why;
  if (!MountSmallDisk(why)) GTEST_SKIP() << why;
  disk_->FillUp();
  const std::string target = folder_ / "faults.xlsx";
  const ConverterRun run =
      RunConverter({"-o", target, folder_ / "input.txt"}, {.environment = {"TMPDIR=" + diskFolder_}});
  ExpectRefused(run, target, "the temporary folder " + diskFolder_ + " is full");
  ExpectEntries(diskFolder_, {"filler", "result.txt"});
}

// The converter takes SIGINT, SIGTERM and SIGHUP: seen from outside, it
// catches them (so that a save in progress can finish first), and one that
// comes while it saves nothing still ends it at once.
TEST_F(FailedSave, ConverterHoldsEndingSignalsForItsSaves) {
  int input[2];
  ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
  const std::string pidFile = folder_ / "pid";
  ConverterRun run;
  std::thread converter([&] {
    // The shell writes its process id, then becomes the converter, which waits for its standard input.
    run = RunConverter({"-o", folder_ / "out.txt", "-"},
                       {.inDescriptor = input[0], .launcher = {"sh", "-c", "echo $$ > \"$0\"; exec \"$@\"", pidFile}});
  });
  // The three signals' bits in the mask of caught signals, once the converter runs.
  constexpr unsigned long Ending = (1ul << (SIGINT - 1)) | (1ul << (SIGTERM - 1)) | (1ul << (SIGHUP - 1));
  pid_t pid = 0;
  unsigned long caught = 0;
  for (int i = 0; i < 1000 && (caught & Ending) != Ending; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream(pidFile) >> pid;
    std::error_code notYet;
    const std::string process = "/proc/" + std::to_string(pid);
    if (pid <= 0 || std::filesystem::read_symlink(process + "/exe", notYet) != BuiltConverter()) continue;
    std::ifstream status(process + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("SigCgt:", 0) == 0) caught = std::stoul(line.substr(7), nullptr, 16);
  }
  EXPECT_EQ(caught & Ending, Ending);
  if (pid > 0) ::kill(pid, SIGINT);
  ::close(input[1]);
  converter.join();
  ::close(input[0]);
  EXPECT_EQ(run.status, -1) << "ended by the signal";
  ExpectEntries(folder_.Path(), {"input.txt", "pid"});
}

}  // namespace
}  // namespace kelvane
