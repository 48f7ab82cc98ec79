// What a save does at each point on its way, seen from a test that acts at
// that point: a signal sent by another process, another program rewriting
// the file, a file size limit that makes the way back fail, a look at who
// may read the temporary file. Each save runs in a child process as an
// ordinary user (and, where the owner matters, as root), which stops at the
// named point until the test has acted.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "SaveTestSupport.h"
#include "TemporaryFolder.h"
#include "files/AtomicFile.h"
#include "files/PrivateFile.h"
#include "files/SaveInterruption.h"
#include "files/SavePoints.h"

namespace kelvane {
namespace {

using namespace testing;

const std::string OldBytes = std::string(100 * 1024, 'o');
const std::string NewBytes = std::string(60 * 1024, 'n');

// How the target is saved: replaced by a rename, written in place (it has a
// second name), made new, or kept as a private copy.
enum class Route { Replaced, InPlace, New, Private };

struct Target {
  std::string folder;
  std::string path;
};

// Makes the target's folder (open to the ordinary user) and its old file,
// owned by the user.
Target Prepare(const TemporaryFolder& scratch, const std::string& name, Route route) {
  EXPECT_EQ(::chmod(scratch.PathOf("").c_str(), 0777), 0);
  const std::string folder = scratch.PathOf(name);
  EXPECT_EQ(::mkdir(folder.c_str(), 0777), 0);
  EXPECT_EQ(::chmod(folder.c_str(), route == Route::Private ? 0700 : 0777), 0);
  if (route == Route::Private) {
    EXPECT_EQ(GiveTo(folder.c_str(), User), 0);
  }
  const std::string path = folder + "/result.txt";
  if (route != Route::New) {
    TemporaryFolder::WriteAt(path, OldBytes);
    EXPECT_EQ(GiveTo(path.c_str(), User), 0);
    EXPECT_EQ(::chmod(path.c_str(), route == Route::Private ? 0600 : 0644), 0);
  }
  if (route == Route::InPlace) {
    EXPECT_EQ(::link(path.c_str(), (folder + "/second name.txt").c_str()), 0);
  }
  return {folder, path};
}

// The save of `bytes` along `route`, in the child: "saved" or the reason.
std::string Save(Route route, const Target& target, const std::string& bytes) {
  if (route == Route::Private)
    return WritePrivateFile(target.folder, "result.txt", bytes) == 0 ? "saved" : "refused";
  const SaveOutcome outcome = SaveFile(target.path, bytes);
  return outcome.Saved() ? "saved" : SaveFailureReason(outcome);
}

// The names of the temporary files in `folder`.
std::vector<std::string> TemporaryFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& [name, entry] : StateOf(folder))
    if (name.rfind(".kelvane-", 0) == 0) names.push_back(name);
  return names;
}

// The point where the child stops, and what it does there; set before the
// child is made, so the child has its own copy.
SavePoint stopAt;
std::string stopFolder;

// Tells the test that the point is reached, then waits (ten seconds at
// most) until the test's signal has come.
void WaitForTheSignal(SavePoint point) {
  if (point != stopAt) return;
  NoteToTest("stopped");
  for (int i = 0; i < 1000 && !SaveInProgress::Interrupted(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

struct SignalCase {
  const char* name;
  Route route;
  SavePoint point;
  int signal;
  bool newContents;  // whether the file holds the new contents afterwards
};

// An ending signal during a save ends the program by that signal, but only
// once the file is whole (old or new) and no temporary file is left.
TEST(SaveOnItsWay, EndingSignalWaitsUntilTheFileIsWhole) {
  const SignalCase cases[] = {
      {"replacing, the temporary file written", Route::Replaced, SavePoint::TemporaryWritten, SIGINT, false},
      {"a new file, the temporary file written", Route::New, SavePoint::TemporaryWritten, SIGTERM, false},
      {"in place, the space reserved", Route::InPlace, SavePoint::SpaceReserved, SIGHUP, false},
      {"in place, the old contents copied", Route::InPlace, SavePoint::OldContentsCopied, SIGINT, false},
      {"in place, the new contents written", Route::InPlace, SavePoint::NewContentsWritten, SIGTERM, true},
      {"a private copy, the temporary file written", Route::Private, SavePoint::TemporaryWritten, SIGHUP, false},
  };
  TemporaryFolder scratch;
  int number = 0;
  for (const SignalCase& test : cases) {
    SCOPED_TRACE(test.name);
    const Target target = Prepare(scratch, std::to_string(++number), test.route);
    FolderState expected = StateOf(target.folder);
    if (test.newContents)
      for (auto& [name, entry] : expected) entry.contents = NewBytes;
    stopAt = test.point;
    bool stopped = false;
    const ChildRun run = RunAs(
        User,
        [&] {
          HoldEndingSignalsDuringSaves();
          SetSavePointHook(WaitForTheSignal);
          return Save(test.route, target, NewBytes);
        },
        [&](pid_t child, const std::string&) {
          stopped = true;
          ::kill(child, test.signal);
        });
    EXPECT_TRUE(stopped) << "the save never reached its point";
    EXPECT_EQ(run.signal, test.signal) << "the child " << (run.exited ? "exited: " + run.result : "ended otherwise");
    EXPECT_TRUE(StateOf(target.folder) == expected) << "the folder is not as it must be";
    EXPECT_EQ(TemporaryFiles(target.folder), std::vector<std::string>{});
  }
}

// Outside a save the handlers change nothing: the signal ends the program at once.
TEST(SaveOnItsWay, EndingSignalOutsideASaveEndsTheProgramAtOnce) {
  const ChildRun run = RunAs(
      User,
      [] {
        HoldEndingSignalsDuringSaves();
        NoteToTest("waiting");
        std::this_thread::sleep_for(std::chrono::seconds(10));
        return std::string("still running");
      },
      [](pid_t child, const std::string&) { ::kill(child, SIGINT); });
  EXPECT_EQ(run.signal, SIGINT);
}

// A replacing file holds the new contents before it takes the old file's
// mode, and a new file takes the umask: at no moment may the temporary file
// be read by someone the saved file keeps out.
void NoteTheTemporaryMode(SavePoint point) {
  if (point != SavePoint::TemporaryWritten) return;
  for (const std::string& name : TemporaryFiles(stopFolder)) {
    struct stat status {};
    if (::lstat((stopFolder + "/" + name).c_str(), &status) == 0) NoteToTest(std::to_string(status.st_mode & 07777));
  }
}

TEST(SaveOnItsWay, TemporaryFileIsNeverReadableBeyondTheSavedFile) {
  const struct {
    const char* name;
    Route route;
    mode_t oldMode;
    mode_t umask;
  } cases[] = {
      {"a private file", Route::Replaced, 0600, 022},
      {"a file for the group", Route::Replaced, 0640, 022},
      {"a private file under an open umask", Route::Replaced, 0600, 0},
      {"a new file under a private umask", Route::New, 0, 077},
      {"a new file", Route::New, 0, 022},
  };
  TemporaryFolder scratch;
  int number = 0;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const Target target = Prepare(scratch, std::to_string(++number), test.route);
    if (test.route != Route::New) {
      ASSERT_EQ(::chmod(target.path.c_str(), test.oldMode), 0);
    }
    stopFolder = target.folder;
    std::vector<mode_t> seen;
    const ChildRun run = RunAs(
        User,
        [&] {
          ::umask(test.umask);
          SetSavePointHook(NoteTheTemporaryMode);
          return Save(test.route, target, NewBytes);
        },
        [&](pid_t, const std::string& note) { seen.push_back(static_cast<mode_t>(std::stoul(note))); });
    EXPECT_EQ(run.result, "saved");
    struct stat saved {};
    ASSERT_EQ(::stat(target.path.c_str(), &saved), 0);
    ASSERT_EQ(seen.size(), 1u) << "one temporary file at the point";
    EXPECT_EQ(seen[0] & ~saved.st_mode & 0777, 0u)
        << std::oct << "the temporary file had " << seen[0] << ", the saved file has " << (saved.st_mode & 0777);
  }
}

// What another program does to the file at the point.
std::string (*otherProgram)(const std::string& path);
std::string otherPath;

void RunTheOtherProgram(SavePoint point) {
  if (point == stopAt) otherProgram(otherPath);
}

// Cuts the file and writes 54 bytes of its own, as `echo ... > file` does.
std::string RewriteWhole(const std::string& path) {
  const std::string bytes(54, 'x');
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != 54) ::_exit(6);
  ::close(fd);
  return bytes;
}

// Changes the first byte, leaving the length, after the clock that stamps
// files has moved on from the save's last write.
std::string ChangeFirstByte(const std::string& path) {
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0 || ::pwrite(fd, "X", 1, 0) != 1) ::_exit(6);
  ::close(fd);
  return "X" + OldBytes.substr(1);
}

// A file that another program rewrites during an in-place save is left as
// that program wrote it, and the save says so.
TEST(SaveOnItsWay, FileChangedByAnotherProgramIsLeftAsItWroteIt) {
  const struct {
    const char* name;
    SavePoint point;
    std::string (*other)(const std::string& path);
  } cases[] = {
      {"rewritten once the space is reserved", SavePoint::SpaceReserved, RewriteWhole},
      {"rewritten once the old contents are copied", SavePoint::OldContentsCopied, RewriteWhole},
      {"rewritten once the new contents are written", SavePoint::NewContentsWritten, RewriteWhole},
      {"one byte changed once the old contents are copied", SavePoint::OldContentsCopied, ChangeFirstByte},
  };
  TemporaryFolder scratch;
  int number = 0;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const Target target = Prepare(scratch, std::to_string(++number), Route::InPlace);
    stopAt = test.point;
    otherProgram = test.other;
    otherPath = target.path;
    const std::string otherBytes = test.other == RewriteWhole ? std::string(54, 'x') : "X" + OldBytes.substr(1);
    const ChildRun run = RunAs(User, [&] {
      SetSavePointHook(RunTheOtherProgram);
      return Save(Route::InPlace, target, NewBytes);
    });
    EXPECT_EQ(run.result, "another program changed it during the save; it is left as that program wrote it");
    EXPECT_TRUE(TemporaryFolder::Read(target.path) == otherBytes) << "the other program's bytes are not as it left them";
  }
}

// The way back fails too (a file size limit set once the old contents are
// copied): the save says where the old contents are, and they are there.
void LimitTheFileSize(SavePoint point) {
  if (point != SavePoint::OldContentsCopied) return;
  const rlimit limit{4096, RLIM_INFINITY};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(SaveOnItsWay, FailedRestoreSaysWhereTheOldContentsAre) {
  const std::string old = std::string(32 * 1024, 'a') + std::string(32 * 1024, 'b');
  const struct {
    const char* name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"new contents as long as the old", std::string(64 * 1024, 'n'),
       "File too large, and it could not be restored: its old contents are in it at offset 65536, 65536 bytes long"},
      {"new contents shorter than the old", std::string(16 * 1024, 'n'),
       "File too large, and it could not be restored: the first 16384 bytes of its old contents are in it at "
       "offset 65536, the rest where they were"},
  };
  TemporaryFolder scratch;
  int number = 0;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const Target target = Prepare(scratch, std::to_string(++number), Route::InPlace);
    TemporaryFolder::WriteAt(target.path, old);
    const ChildRun run = RunAs(User, [&] {
      std::signal(SIGXFSZ, SIG_IGN);
      SetSavePointHook(LimitTheFileSize);
      return Save(Route::InPlace, target, test.bytes);
    });
    EXPECT_EQ(run.result, test.reason);
    const std::string left = TemporaryFolder::Read(target.path);
    const std::size_t kept = std::min(old.size(), test.bytes.size());
    ASSERT_GE(left.size(), 65536 + kept);
    EXPECT_TRUE(left.substr(65536, kept) == old.substr(0, kept)) << "the copy is not the old contents";
    EXPECT_TRUE(left.substr(kept, 65536 - kept) == old.substr(kept)) << "the old contents past the copy moved";
  }
}

}  // namespace
}  // namespace kelvane
