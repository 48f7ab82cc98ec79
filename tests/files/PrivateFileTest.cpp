// Private copies (the window's recovery copy of unsaved edits): the folder
// for the user alone, the file for the user alone, and no link planted at
// either name followed, neither to write nor to read. Run as an ordinary
// user and as root.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "SaveTestSupport.h"
#include "TemporaryFolder.h"
#include "files/PrivateFile.h"

namespace kelvane {
namespace {

using namespace testing;

const std::string Copy = "/home/geo/book.txt\nNS60E 30/40 N\n";
const std::string VictimBytes = "the victim's own bytes\n";

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

// A folder (or file) owned by `owner` with `mode`.
std::string Made(const std::string& path, uid_t owner, mode_t mode, bool folder) {
  if (folder) {
    EXPECT_EQ(::mkdir(path.c_str(), mode), 0) << path;
  } else {
    TemporaryFolder::WriteAt(path, VictimBytes);
  }
  EXPECT_EQ(GiveTo(path.c_str(), owner), 0);
  EXPECT_EQ(::chmod(path.c_str(), mode), 0);
  return path;
}

struct WriteCase {
  const char* name;
  // Prepares the scratch folder `base` for the saver; returns the private folder.
  std::function<std::string(const std::string& base, uid_t saver)> prepare;
  int error;  // what the write returns
  bool needsRoot;  // makes another user's folder
  // Checks the base folder after the write.
  std::function<void(const std::string& base)> check;
};

TEST(PrivateFile, WrittenForTheUserAloneAndNoLinkFollowed) {
  const auto expectCopy = [](const std::string& folder) {
    EXPECT_EQ(ModeOf(folder), S_IFDIR | 0700u) << folder;
    EXPECT_EQ(ModeOf(folder + "/copy.txt"), S_IFREG | 0600u);
    EXPECT_EQ(TemporaryFolder::Read(folder + "/copy.txt"), Copy);
  };
  const WriteCase cases[] = {
      {"a missing folder and its missing parent",
       [](const std::string& base, uid_t) { return base + "/share/recovery"; }, 0, false,
       [&](const std::string& base) {
         expectCopy(base + "/share/recovery");
         EXPECT_EQ(ModeOf(base + "/share"), S_IFDIR | 0700u);
       }},
      {"a folder open to others is closed",
       [](const std::string& base, uid_t saver) { return Made(base + "/recovery", saver, 0755, true); }, 0, false,
       [&](const std::string& base) { expectCopy(base + "/recovery"); }},
      {"a link planted at the copy's name is replaced, not followed",
       [](const std::string& base, uid_t saver) {
         const std::string folder = Made(base + "/recovery", saver, 0700, true);
         Made(base + "/victim.txt", saver, 0644, false);
         EXPECT_EQ(::symlink("../victim.txt", (folder + "/copy.txt").c_str()), 0);
         return folder;
       },
       0, false,
       [&](const std::string& base) {
         expectCopy(base + "/recovery");
         EXPECT_EQ(TemporaryFolder::Read(base + "/victim.txt"), VictimBytes);
       }},
      {"a link as the folder is not followed",
       [](const std::string& base, uid_t saver) {
         Made(base + "/elsewhere", saver, 0755, true);
         EXPECT_EQ(::symlink("elsewhere", (base + "/recovery").c_str()), 0);
         return base + "/recovery";
       },
       ENOTDIR, false,
       [](const std::string& base) {
         EXPECT_FALSE(std::filesystem::exists(base + "/elsewhere/copy.txt"));
         EXPECT_EQ(ModeOf(base + "/elsewhere"), S_IFDIR | 0755u);
       }},
      {"another user's folder is refused",
       [](const std::string& base, uid_t) { return Made(base + "/recovery", OtherUser, 0777, true); }, EACCES, true,
       [](const std::string& base) {
         EXPECT_FALSE(std::filesystem::exists(base + "/recovery/copy.txt"));
         EXPECT_EQ(ModeOf(base + "/recovery"), S_IFDIR | 0777u);
       }},
  };
  TemporaryFolder scratch;
  ASSERT_EQ(::chmod(scratch.PathOf("").c_str(), 0777), 0);
  int number = 0;
  for (const uid_t saver : {User, Root}) {
    for (const WriteCase& test : cases) {
      SCOPED_TRACE(std::string(test.name) + (saver == Root ? ", root" : ", ordinary user"));
      if ((saver == Root || test.needsRoot) && !AsRoot()) continue;  // NeedsRoot
      const std::string base = Made(scratch.PathOf(std::to_string(++number)), saver, 0755, true);
      const std::string folder = test.prepare(base, saver);
      const ChildRun run = RunAs(saver, [&] {
        ::umask(0);  // the modes are the copy's own, whatever the umask
        return std::to_string(WritePrivateFile(folder, "copy.txt", Copy));
      });
      // A link with O_NOFOLLOW and O_DIRECTORY: the kernel says ELOOP or ENOTDIR.
      const int error = std::stoi(run.result.empty() ? "-1" : run.result);
      EXPECT_TRUE(error == test.error || (test.error == ENOTDIR && error == ELOOP)) << std::strerror(error);
      test.check(base);
    }
  }
}

TEST(PrivateFile, ReadOnlyFromTheUsersOwnFile) {
  TemporaryFolder scratch;
  ASSERT_EQ(::chmod(scratch.PathOf("").c_str(), 0777), 0);
  const std::string base = Made(scratch.PathOf("base"), User, 0755, true);
  const std::string own = Made(base + "/own", User, 0700, true);
  TemporaryFolder::WriteAt(own + "/copy.txt", Copy);
  ASSERT_EQ(GiveTo((own + "/copy.txt").c_str(), User), 0);
  const std::string planted = Made(base + "/planted", User, 0700, true);
  Made(base + "/victim.txt", User, 0644, false);
  ASSERT_EQ(::symlink("../victim.txt", (planted + "/copy.txt").c_str()), 0);
  const std::string foreign = Made(base + "/foreign", User, 0700, true);
  if (AsRoot()) Made(foreign + "/copy.txt", OtherUser, 0644, false);
  ASSERT_EQ(::symlink("own", (base + "/linked").c_str()), 0);
  const struct {
    std::string folder;
    std::optional<std::string> read;
  } cases[] = {
      {own, Copy},
      {planted, std::nullopt},  // a link is not followed
      {foreign, std::nullopt},  // another user's file
      {base + "/linked", std::nullopt},  // a folder that is a link
      {base + "/missing", std::nullopt},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.folder);
    const ChildRun run = RunAs(User, [&] {
      const std::optional<std::string> read = ReadPrivateFile(test.folder, "copy.txt");
      return read ? "read " + *read : std::string("nothing");
    });
    EXPECT_EQ(run.result, test.read ? "read " + *test.read : "nothing");
  }
}

}  // namespace
}  // namespace kelvane
