// A save never leaves the user with less than they had, and does what the
// shell's redirection would do with the same target: run as an ordinary user
// and as root, each case compares the target's folder entry by entry (kind,
// permission bits, owner, group, links, bytes, extended attributes and ACLs)
// with what it must be after the save.

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <sched.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "SaveTestSupport.h"
#include "TemporaryFolder.h"
#include "files/AtomicFile.h"
#include "files/SavePoints.h"
#include "files/SystemCalls.h"

namespace kelvane {
namespace {

using namespace testing;

const std::string OldBytes = "the earlier result, longer than the new one\r\n";
const std::string NewBytes = "new\r\n";

// Makes a regular file with `bytes`, owned by `owner` (user and group) with `mode`.
std::string MakeFile(const std::string& path, uid_t owner, mode_t mode, const std::string& bytes = OldBytes) {
  TemporaryFolder::WriteAt(path, bytes);
  EXPECT_EQ(GiveTo(path.c_str(), owner), 0) << std::strerror(errno);
  EXPECT_EQ(::chmod(path.c_str(), mode), 0) << std::strerror(errno);
  return path;
}

void GiveAttributes(const std::string& path) {
  ASSERT_EQ(::setxattr(path.c_str(), "user.kelvane.site", "Aso caldera", 11, 0), 0) << std::strerror(errno);
  acl_t acl = acl_from_text(("u::rw-,u:" + std::to_string(OtherUser) + ":r--,g::r--,m::r--,o::---").c_str());
  ASSERT_NE(acl, nullptr);
  ASSERT_EQ(acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl), 0) << std::strerror(errno);
  acl_free(acl);
}

struct Folder {
  std::string path;
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// How the folder must look after a successful save, from how it looked before.
using Expectation = std::function<void(FolderState&)>;

// The named entries (the target and its other hard links) hold the new bytes; nothing else changed.
Expectation Rewritten(std::vector<std::string> names, std::optional<mode_t> modeAfter = std::nullopt) {
  return [names, modeAfter](FolderState& state) {
    for (const std::string& name : names) {
      state[name].contents = NewBytes;
      if (modeAfter) state[name].mode = *modeAfter;
    }
  };
}

struct SaveCase {
  const char* name;
  uid_t saver;
  // Prepares the files; returns the path to save to.
  std::function<std::string(const Folder&)> prepare;
  std::string refusal;       // the reason of a refused save; "" when it must be written
  Expectation expectation;   // for a save that must be written
};

class SaveKeepsWhatAFileHas : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ordinary users may create files here, as in their own folders.
    ASSERT_EQ(::chmod(folder_.PathOf("").c_str(), 0777), 0);
  }

  void Run(const SaveCase& test) {
    SCOPED_TRACE(test.name);
    const Folder folder{folder_.PathOf("") + test.name};
    ASSERT_EQ(::mkdir(folder.path.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(folder.path.c_str(), 0777), 0);
    const std::string target = test.prepare(folder);
    const std::string savedFolder = target.substr(0, target.rfind('/'));
    const FolderState before = StateOf(savedFolder);

    const SaveResult result = SaveAs(test.saver, target, NewBytes);
    FolderState expected = before;
    if (test.refusal.empty()) {
      EXPECT_TRUE(result.written) << result.reason;
      test.expectation(expected);
    } else {
      EXPECT_FALSE(result.written);
      EXPECT_EQ(result.reason, test.refusal);
    }
    const FolderState after = StateOf(savedFolder);
    EXPECT_EQ(after.size(), expected.size()) << "an entry was added or removed";
    for (const auto& [name, entry] : expected) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(after.count(name));
      const EntryState& found = after.at(name);
      EXPECT_EQ(found.mode, entry.mode) << std::oct << found.mode << " instead of " << entry.mode;
      EXPECT_EQ(found.owner, entry.owner);
      EXPECT_EQ(found.group, entry.group);
      EXPECT_EQ(found.links, entry.links);
      EXPECT_TRUE(found.contents == entry.contents) << "bytes differ";
      EXPECT_TRUE(found.attributes == entry.attributes) << "extended attributes or ACL changed";
    }
  }

  TemporaryFolder folder_;
};

std::string Named(std::size_t length) { return std::string(length - 4, 'n') + ".txt"; }

TEST_F(SaveKeepsWhatAFileHas, AsAnOrdinaryUserAndAsRoot) {
  if (!AsRoot()) GTEST_SKIP() << NeedsRoot;
  const auto file = [](uid_t owner, mode_t mode) {
    return [=](const Folder& folder) { return MakeFile(folder / "result.txt", owner, mode); };
  };
  const auto withSecondName = [](uid_t owner, mode_t mode) {
    return [=](const Folder& folder) {
      MakeFile(folder / "result.txt", owner, mode);
      EXPECT_EQ(::link((folder / "result.txt").c_str(), (folder / "second name.txt").c_str()), 0);
      return folder / "result.txt";
    };
  };
  const auto withAttributes = [](const Folder& folder) {
    const std::string path = MakeFile(folder / "result.txt", User, 0640);
    GiveAttributes(path);
    return path;
  };
  // A sticky folder that anyone may write, as /tmp, owned by `owner`; in it
  // `victim.txt` (the saver's own file, or root's) and the entry `out.txt` of
  // `planter`, made by `plant`. The kernel's own protections are off on many
  // machines, so these cases hold whatever the sysctls say.
  const auto sticky = [](uid_t owner, uid_t planter, std::function<void(const std::string&)> plant) {
    return [=](const Folder& folder) {
      EXPECT_EQ(GiveTo(folder.path.c_str(), owner), 0);
      EXPECT_EQ(::chmod(folder.path.c_str(), 01777), 0);
      MakeFile(folder / "victim.txt", User, 0644);
      plant(folder / "out.txt");
      EXPECT_EQ(GiveTo((folder / "out.txt").c_str(), planter), 0) << std::strerror(errno);
      return folder / "out.txt";
    };
  };
  const auto linkToVictim = [](const std::string& path) { EXPECT_EQ(::symlink("victim.txt", path.c_str()), 0); };
  const auto danglingLink = [](const std::string& path) { EXPECT_EQ(::symlink("made.txt", path.c_str()), 0); };
  const auto openFile = [](const std::string& path) { MakeFile(path, Root, 0666); };
  const auto fifo = [](const std::string& path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0666), 0);
    EXPECT_EQ(::chmod(path.c_str(), 0666), 0);
  };
  const SaveCase cases[] = {
      // Sticky folders: only the saver's entries and the folder owner's are followed or written.
      {"another user's link in a sticky folder, ordinary user", User, sticky(Root, OtherUser, linkToVictim),
       "Permission denied", {}},
      {"another user's link in a sticky folder, root", Root, sticky(Root, OtherUser, linkToVictim), "Permission denied",
       {}},
      {"another user's dangling link in a sticky folder, root", Root, sticky(Root, OtherUser, danglingLink),
       "Permission denied", {}},
      {"the saver's own link in a sticky folder", User, sticky(Root, User, linkToVictim), "", Rewritten({"victim.txt"})},
      {"the folder owner's link in a sticky folder", User, sticky(OtherUser, OtherUser, linkToVictim), "",
       Rewritten({"victim.txt"})},
      {"another user's file open to all in a sticky folder, ordinary user", User, sticky(Root, OtherUser, openFile),
       "Permission denied", {}},
      {"another user's file in a sticky folder, root", Root, sticky(Root, OtherUser, openFile), "Permission denied", {}},
      {"another user's FIFO in a sticky folder, ordinary user", User, sticky(Root, OtherUser, fifo), "Permission denied",
       {}},
      {"the folder owner's file open to all in a sticky folder", User, sticky(OtherUser, OtherUser, openFile), "",
       Rewritten({"out.txt"})},
      {"the saver's own file in a sticky folder", User, sticky(Root, User, openFile), "", Rewritten({"out.txt"})},
      {"read-only file, ordinary user", User, file(User, 0444), "Permission denied", {}},
      {"read-only file, root", Root, file(User, 0444), "", Rewritten({"result.txt"})},
      {"another user's file, root", Root, file(OtherUser, 0640), "", Rewritten({"result.txt"})},
      {"another user's file open to all, ordinary user", User, file(OtherUser, 0666), "", Rewritten({"result.txt"})},
      {"another user's file, ordinary user", User, file(OtherUser, 0644),
       "Permission denied", {}},
      {"setuid file, its owner", User, file(User, 04755), "", Rewritten({"result.txt"})},
      {"setuid file, root", Root, file(OtherUser, 06755), "", Rewritten({"result.txt"})},
      // Another user's write clears the setuid bit, as the kernel does for any such write.
      {"setuid file, another user", User, file(OtherUser, 04777), "", Rewritten({"result.txt"}, S_IFREG | 0777)},
      {"setuid file with a second name, its owner", User, withSecondName(User, 04755), "",
       Rewritten({"result.txt", "second name.txt"})},
      {"extended attribute and ACL, its owner", User, withAttributes, "", Rewritten({"result.txt"})},
      {"extended attribute and ACL, root", Root, withAttributes, "", Rewritten({"result.txt"})},
      {"a second hard link, its owner", User, withSecondName(User, 0644), "", Rewritten({"result.txt", "second name.txt"})},
      {"a second hard link, root", Root, withSecondName(OtherUser, 0644), "", Rewritten({"result.txt", "second name.txt"})},
      {"writable file in a folder the user cannot write", User,
       [](const Folder& folder) {
         EXPECT_EQ(::mkdir((folder / "locked").c_str(), 0755), 0);
         return MakeFile(folder / "locked/result.txt", User, 0644);
       },
       "", Rewritten({"result.txt"})},
      {"new file in a folder the user cannot write", User,
       [](const Folder& folder) {
         EXPECT_EQ(::mkdir((folder / "locked").c_str(), 0755), 0);
         return folder / "locked/result.txt";
       },
       "Permission denied", {}},
      {"240-byte name", User, [](const Folder& folder) { return MakeFile(folder / Named(240), User, 0644); }, "",
       Rewritten({Named(240)})},
      {"255-byte name", Root, [](const Folder& folder) { return MakeFile(folder / Named(255), User, 0644); }, "",
       Rewritten({Named(255)})},
      {"256-byte name", User, [](const Folder& folder) { return folder / Named(256); },
       "File name too long", {}},
      // A dangling link is followed: the file it names is made, the link stays.
      {"dangling symbolic link", User,
       [](const Folder& folder) {
         EXPECT_EQ(::symlink("made.txt", (folder / "link.txt").c_str()), 0);
         return folder / "link.txt";
       },
       "",
       [](FolderState& state) {
         state["made.txt"] = {S_IFREG | 0644, User, User, 1, NewBytes, {}};
       }},
  };
  const mode_t mask = ::umask(022);
  for (const SaveCase& test : cases) Run(test);
  ::umask(mask);
}

// Descriptors named by path are written as they stand: at their offset, appending where they append.
TEST(SaveToADescriptor, WritesThroughItAsTheShellSetItUp) {
  TemporaryFolder folder;
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    SCOPED_TRACE(prefix);
    const std::string appended = folder.Write("appended.txt", "earlier line\n");
    const int appending = ::open(appended.c_str(), O_WRONLY | O_APPEND);
    const int truncating = ::open(folder.PathOf("truncated.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(appending, 0);
    ASSERT_GE(truncating, 0);
    ASSERT_EQ(::write(truncating, "header\n", 7), 7);
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(prefix + std::to_string(appending), NewBytes, error)) << error;
    EXPECT_TRUE(WriteFileAtomically(prefix + std::to_string(truncating), NewBytes, error)) << error;
    ::close(appending);
    ::close(truncating);
    EXPECT_EQ(TemporaryFolder::Read(appended), "earlier line\n" + NewBytes);
    EXPECT_EQ(TemporaryFolder::Read(folder.PathOf("truncated.txt")), "header\n" + NewBytes);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"appended.txt", "truncated.txt"}));
  }
  std::string error;
  EXPECT_FALSE(WriteFileAtomically("/dev/fd/987654", NewBytes, error));
  EXPECT_EQ(error, "Bad file descriptor");
}

// Mounts stay in a mount namespace of this test process's own.
bool EnterPrivateMountNamespace(std::string& why) {
  if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0) return true;
  why = std::string("no mount namespace of our own (needs root): ") + std::strerror(errno);
  return false;
}

// A file bind-mounted onto another, as a container gets its files: a rename
// cannot replace it, so it is written in place and stays mounted.
TEST(SaveInPlace, BindMountedFileIsWrittenInPlace) {
  std::string why;
  if (!EnterPrivateMountNamespace(why)) GTEST_SKIP() << why;
  TemporaryFolder folder;
  const std::string source = folder.Write("source.txt", OldBytes);
  const std::string mounted = folder.Write("mounted.txt", "");
  if (::mount(source.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "cannot bind-mount a file: " << std::strerror(errno);
  std::string error;
  EXPECT_TRUE(WriteFileAtomically(mounted, NewBytes, error)) << error;
  EXPECT_EQ(TemporaryFolder::Read(mounted), NewBytes);
  EXPECT_EQ(TemporaryFolder::Read(source), NewBytes);
  EXPECT_EQ(::umount(mounted.c_str()), 0) << "no longer a mount point: " << std::strerror(errno);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"mounted.txt", "source.txt"}));
}

// In place, the space for the old contents, their copy and the new ones is
// reserved first: on a disk too full for it the file stays whole.
TEST(SaveInPlace, FullDiskLeavesTheOldContentsWhole) {
  std::string why;
  if (!EnterPrivateMountNamespace(why)) GTEST_SKIP() << why;
  TemporaryFolder folder;
  const std::string disk = folder.PathOf("disk");
  ::mkdir(disk.c_str(), 0755);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
  const std::string target = MakeFile(disk + "/result.txt", Root, 0644, std::string(24 * 1024, 'o'));
  ASSERT_EQ(::link(target.c_str(), (disk + "/second name.txt").c_str()), 0);
  const FolderState before = StateOf(disk);
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(target, std::string(48 * 1024, 'n'), error));
  EXPECT_EQ(error, "No space left on device");
  EXPECT_TRUE(StateOf(disk) == before) << "the disk's folder changed";
  // With room for the old contents' copy the same file is saved.
  EXPECT_TRUE(WriteFileAtomically(target, NewBytes, error)) << error;
  EXPECT_TRUE(TemporaryFolder::Read(disk + "/second name.txt") == NewBytes);
  ::umount2(disk.c_str(), MNT_DETACH);
}

// A small disk in this process's own mount namespace, open to every user;
// false with the reason where mounting is not allowed.
bool MountSmallDisk(const std::string& folder, const char* size, std::string& why) {
  if (!EnterPrivateMountNamespace(why)) return false;
  ::chmod(FolderOf(folder).c_str(), 0777);
  ::mkdir(folder.c_str(), 0755);
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, (std::string("mode=0777,size=") + size).c_str()) == 0) return true;
  why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
  return false;
}

std::uint64_t FreeBytes(const std::string& folder) {
  struct statvfs room {};
  EXPECT_EQ(::statvfs(folder.c_str(), &room), 0);
  return static_cast<std::uint64_t>(room.f_bfree) * room.f_frsize;
}

// In place, only what the copy needs is reserved: the new contents and the
// data among the old bytes they cover, not the holes of a sparse file. A
// 64 MiB sparse file on a 4 MiB disk is saved in place.
TEST(SaveInPlace, SparseFileReservesOnlyWhatTheCopyNeeds) {
  TemporaryFolder folder;
  const std::string disk = folder.PathOf("disk");
  std::string why;
  if (!MountSmallDisk(disk, "4m", why)) GTEST_SKIP() << why;
  const std::string target = MakeFile(disk + "/sparse.txt", User, 0644, std::string(256 * 1024, 'o'));
  ASSERT_EQ(::truncate(target.c_str(), 64 << 20), 0);
  ASSERT_EQ(::link(target.c_str(), (disk + "/second name.txt").c_str()), 0);
  const SaveResult saved = SaveAs(User, target, std::string(1 << 20, 'n'));
  EXPECT_TRUE(saved.written) << saved.reason;
  EXPECT_TRUE(TemporaryFolder::Read(disk + "/second name.txt") == std::string(1 << 20, 'n'));
  ::umount2(disk.c_str(), MNT_DETACH);
}

// A save that fails once the space is reserved gives it back: the sparse
// file keeps its holes and the disk its free space.
void FailTheCopy(SavePoint point) {
  if (point != SavePoint::SpaceReserved) return;
  const rlimit limit{4096, RLIM_INFINITY};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(SaveInPlace, FailedSaveGivesBackWhatItReserved) {
  TemporaryFolder folder;
  const std::string disk = folder.PathOf("disk");
  std::string why;
  if (!MountSmallDisk(disk, "4m", why)) GTEST_SKIP() << why;
  const std::string target = MakeFile(disk + "/sparse.txt", User, 0644, std::string(256 * 1024, 'o'));
  ASSERT_EQ(::truncate(target.c_str(), 16 << 20), 0);
  ASSERT_EQ(::link(target.c_str(), (disk + "/second name.txt").c_str()), 0);
  const EntryState before = StateOfEntry(target);
  const std::uint64_t free = FreeBytes(disk);
  const ChildRun run = RunAs(User, [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    SetSavePointHook(FailTheCopy);
    std::string reason;
    return WriteFileAtomically(target, std::string(1 << 20, 'n'), reason) ? "written" : reason;
  });
  EXPECT_EQ(run.result, "File too large");
  EXPECT_TRUE(StateOfEntry(target) == before) << "the file changed";
  EXPECT_EQ(FreeBytes(disk), free);
  ::umount2(disk.c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace kelvane
