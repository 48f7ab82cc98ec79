// A save that fails never costs the user a file: Save shows one error box
// naming the file and the system's reason, the target's folder keeps every
// entry as it was (no temporary file left, an existing file unchanged), and
// the grid is still there to be saved elsewhere. A target that is not a
// regular file is written in place, never replaced.

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <chrono>
#include <thread>

#include "WindowFixture.h"
#include "app/ByteText.h"

namespace kelvane {
namespace {

const QByteArray EarlierFile = "earlier result\r\n";

// A 64 KB tmpfs mounted on a new folder, unmounted at the end of the scope.
// Mounting needs root; `Unavailable` then says why.
class SmallDisk {
 public:
  explicit SmallDisk(const QString& folder) : folder_(BytesFromPath(folder)) {
    QDir().mkpath(folder);
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") != 0)
      unavailable_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
  }
  ~SmallDisk() {
    if (unavailable_.empty()) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  const std::string& Unavailable() const { return unavailable_; }
  // "" once read-only, else why it could not be made so.
  std::string MakeReadOnly() const {
    return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k") == 0
               ? ""
               : std::string("cannot remount the tmpfs read-only: ") + std::strerror(errno);
  }
  // Adds a file that takes every free block.
  void FillUp() const {
    const int fd = ::open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::string block(4096, 'f');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
  }

 private:
  std::string folder_;
  std::string unavailable_;
};

// Drains a FIFO on a thread of its own from before the save until `Received`.
class FifoReader {
 public:
  explicit FifoReader(const std::string& path) {
    reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A writer of our own keeps the reader from meeting the end before the save opens the FIFO.
    keeper_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ::fcntl(reader_, F_SETFL, ::fcntl(reader_, F_GETFL) & ~O_NONBLOCK);
    drain_ = std::thread([this] {
      char buffer[4096];
      for (ssize_t count; (count = ::read(reader_, buffer, sizeof buffer)) > 0;)
        received_.append(buffer, static_cast<std::size_t>(count));
    });
  }
  ~FifoReader() {
    if (drain_.joinable()) Received();
  }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  // Everything written, once the writers have closed.
  QByteArray Received() {
    ::close(keeper_);
    drain_.join();
    ::close(reader_);
    return QByteArray::fromStdString(received_);
  }

 private:
  int reader_;
  int keeper_;
  std::thread drain_;
  std::string received_;
};

// What a folder holds: each entry's kind and device, and a regular file's bytes.
using FolderState = std::map<QString, std::pair<std::string, QByteArray>>;

FolderState StateOf(const QString& folder) {
  FolderState state;
  for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    const QString path = QDir(folder).filePath(name);
    struct stat status {};
    if (::lstat(BytesFromPath(path).c_str(), &status) != 0) continue;
    QByteArray bytes;
    if (S_ISREG(status.st_mode)) {
      QFile file(path);
      if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    }
    state[name] = {std::to_string(status.st_mode & S_IFMT) + ':' + std::to_string(status.st_rdev), bytes};
  }
  return state;
}

class FailedSaveTest : public WindowFixture {
 protected:
  // A grid of about 80 KB, more than the small disk holds.
  void SetUp() override {
    QByteArray lines;
    for (int i = 0; i < 1500; ++i) lines += "NS60E 30/40 N # site\n";
    window->LoadFile(WriteFile("faults.txt", lines));
    grid_ = SaveTo(folder.filePath("good.txt"));
    ASSERT_GT(grid_.size(), 64 * 1024);
  }

  // File > Save to `target`; the bytes of the target when it is a regular file.
  QByteArray SaveTo(const QString& target) {
    SaveAnywayIfErrors();
    dialogs->saveAnswers.push_back(target);
    window->Save1->trigger();
    return QFileInfo(target).isFile() && dialogs->errors.isEmpty() ? ReadFile(target) : QByteArray();
  }

  // Save to `target` shows the one error box `message`; the target's folder is
  // as it was; the grid is still there and saves whole elsewhere.
  void ExpectSaveRefused(const QString& target, const QString& message) {
    const QString targetFolder = QFileInfo(target).absolutePath();
    const FolderState before = StateOf(targetFolder);
    dialogs->errors.clear();
    SaveTo(target);
    EXPECT_EQ(dialogs->errors, QStringList({message}));
    EXPECT_TRUE(dialogs->messages.isEmpty());
    EXPECT_TRUE(StateOf(targetFolder) == before) << "the folder changed";
    dialogs->errors.clear();
    EXPECT_TRUE(SaveTo(folder.filePath("retry.txt")) == grid_);
  }

  // A small disk under the test's folder holding result.txt; null when this
  // machine does not let the test mount one.
  SmallDisk* MountSmallDisk() {
    disk_.emplace(folder.filePath("disk"));
    if (!disk_->Unavailable().empty()) return nullptr;
    WriteFile("disk/result.txt", EarlierFile);
    return &*disk_;
  }

  QString OnDisk(const QString& name) const { return folder.filePath("disk/" + name); }

  QByteArray grid_;
  std::optional<SmallDisk> disk_;  // goes before the folder it is mounted in
};

TEST_F(FailedSaveTest, TargetsThatCannotBeWrittenAreReported) {
  QDir(folder.path()).mkdir("a folder");
  const std::string pipe = BytesFromPath(folder.filePath("pipe"));
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0) << std::strerror(errno);
  const struct {
    const char* name;
    QString target;
    QString message;
  } cases[] = {
      {"a missing folder", folder.filePath("no such folder/out.txt"),
       "Cannot write the file out.txt: No such file or directory"},
      {"a folder as the target", folder.filePath("a folder"), "Cannot write the file a folder: Is a directory"},
      // Written in place; with nobody reading, at once rather than never.
      {"a FIFO without a reader", folder.filePath("pipe"), "Cannot write the file pipe: No such device or address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSaveRefused(c.target, c.message);
  }
}

TEST_F(FailedSaveTest, FullDiskKeepsTheEarlierFile) {
  SmallDisk* disk = MountSmallDisk();
  if (!disk) GTEST_SKIP() << disk_->Unavailable();
  disk->FillUp();
  ExpectSaveRefused(OnDisk("result.txt"), "Cannot write the file result.txt: No space left on device");
  ExpectSaveRefused(OnDisk("new.txt"), "Cannot write the file new.txt: No space left on device");
  EXPECT_EQ(ReadFile(OnDisk("result.txt")), EarlierFile);
}

// The disk takes part of the new file before it is full: the part goes, the
// earlier file stays.
TEST_F(FailedSaveTest, DiskFullHalfWayKeepsTheEarlierFile) {
  if (!MountSmallDisk()) GTEST_SKIP() << disk_->Unavailable();
  ExpectSaveRefused(OnDisk("result.txt"), "Cannot write the file result.txt: No space left on device");
  EXPECT_EQ(ReadFile(OnDisk("result.txt")), EarlierFile);
}

TEST_F(FailedSaveTest, ReadOnlyFolderKeepsTheEarlierFile) {
  SmallDisk* disk = MountSmallDisk();
  if (!disk) GTEST_SKIP() << disk_->Unavailable();
  if (const std::string why = disk->MakeReadOnly(); !why.empty()) GTEST_SKIP() << why;
  ExpectSaveRefused(OnDisk("result.txt"), "Cannot write the file result.txt: Read-only file system");
  ExpectSaveRefused(OnDisk("new.txt"), "Cannot write the file new.txt: Read-only file system");
  EXPECT_EQ(ReadFile(OnDisk("result.txt")), EarlierFile);
}

// A node of the full device made for the test: written in place, its error
// reported, the node still that device.
TEST_F(FailedSaveTest, FullDeviceIsWrittenInPlaceAndItsErrorReported) {
  const std::string node = BytesFromPath(folder.filePath("full"));
  if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "cannot make a device node: " << std::strerror(errno);
  if (const int probe = ::open(node.c_str(), O_WRONLY | O_CLOEXEC); probe >= 0)
    ::close(probe);
  else
    GTEST_SKIP() << "device nodes cannot be opened in this folder: " << std::strerror(errno);
  ExpectSaveRefused(folder.filePath("full"), "Cannot write the file full: No space left on device");
}

TEST_F(FailedSaveTest, FifoWithAReaderReceivesTheWholeGrid) {
  const QString pipe = folder.filePath("pipe");
  ASSERT_EQ(::mkfifo(BytesFromPath(pipe).c_str(), 0644), 0) << std::strerror(errno);
  FifoReader reader(BytesFromPath(pipe));
  SaveTo(pipe);
  EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
  EXPECT_TRUE(reader.Received() == grid_);
  struct stat status {};
  ASSERT_EQ(::lstat(BytesFromPath(pipe).c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Save does what the shell would: a read-only file is refused to an ordinary
// user (the window's effective user for the one save), also in a folder the
// user may write; a file with a second hard link keeps it; a dangling link
// gets its file.
TEST_F(FailedSaveTest, SaveDoesWhatTheShellWould) {
  const QString readOnly = WriteFile("read-only.txt", EarlierFile);
  ASSERT_EQ(::chmod(BytesFromPath(folder.path()).c_str(), 0777), 0);
  ASSERT_EQ(::chown(BytesFromPath(readOnly).c_str(), 4201, 4201), 0);
  ASSERT_EQ(::chmod(BytesFromPath(readOnly).c_str(), 0444), 0);
  if (::setegid(4201) != 0 || ::seteuid(4201) != 0) GTEST_SKIP() << "cannot act as an ordinary user: " << std::strerror(errno);
  const FolderState before = StateOf(folder.path());
  dialogs->errors.clear();
  SaveTo(readOnly);
  const bool restored = ::seteuid(0) == 0 && ::setegid(0) == 0;
  ASSERT_TRUE(restored);
  EXPECT_EQ(dialogs->errors, QStringList({"Cannot write the file read-only.txt: Permission denied"}));
  EXPECT_TRUE(StateOf(folder.path()) == before) << "the folder changed";
  dialogs->errors.clear();

  const QString linked = WriteFile("linked.txt", EarlierFile);
  ASSERT_EQ(::link(BytesFromPath(linked).c_str(), BytesFromPath(folder.filePath("second name.txt")).c_str()), 0);
  EXPECT_TRUE(SaveTo(linked) == grid_);
  EXPECT_TRUE(ReadFile(folder.filePath("second name.txt")) == grid_);

  ASSERT_TRUE(QFile::link("made.txt", folder.filePath("dangling.txt")));
  SaveTo(folder.filePath("dangling.txt"));
  EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
  EXPECT_TRUE(ReadFile(folder.filePath("made.txt")) == grid_);
  EXPECT_TRUE(QFileInfo(folder.filePath("dangling.txt")).isSymLink());
}

// The program takes SIGINT, SIGTERM and SIGHUP as the converter does: it
// catches them, so that a save in progress ends whole first (the saving
// code's own tests follow that), and one that comes while nothing is being
// saved still ends it.
TEST(ProgramSignals, EndingSignalsAreHeldForSaves) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(environment);
  program.start(KELVANE_PROGRAM, QStringList());
  ASSERT_TRUE(program.waitForStarted(10000));
  constexpr unsigned long Ending = (1ul << (SIGINT - 1)) | (1ul << (SIGTERM - 1)) | (1ul << (SIGHUP - 1));
  unsigned long caught = 0;
  for (int i = 0; i < 1000 && (caught & Ending) != Ending; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream status("/proc/" + std::to_string(program.processId()) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("SigCgt:", 0) == 0) caught = std::stoul(line.substr(7), nullptr, 16);
  }
  EXPECT_EQ(caught & Ending, Ending);
  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "not ended by the signal";
}

}  // namespace
}  // namespace kelvane
