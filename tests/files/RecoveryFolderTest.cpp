// The recovery folder: a copy is offered only once the window that wrote it
// is gone, a removed copy never comes back, the folder and its copies are the
// user's alone, and no link planted there is followed. Run as root and, where
// ownership matters, as an ordinary user.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "SaveTestSupport.h"
#include "TemporaryFolder.h"
#include "files/RecoveryFolder.h"

namespace kelvane {
namespace {

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

// The name of the one copy in `folder`.
std::string CopyIn(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".copy") return entry.path().string();
  return {};
}

TEST(RecoveryFolderTest, ACopyIsOfferedOnlyOnceItsWindowIsGone) {
  TemporaryFolder temporary;
  const std::string folder = temporary / "recovery";
  auto window = RecoverySlot::Create(folder);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->Write(window->Ticket(), "edits"), 0);
  EXPECT_EQ(RecoverySlot::TakeOrphan(folder), nullptr);  // its window lives

  window.reset();  // as a crash ends it: the lock goes, the files stay
  auto orphan = RecoverySlot::TakeOrphan(folder);
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->Read(), "edits");
  EXPECT_EQ(RecoverySlot::TakeOrphan(folder), nullptr);  // held by the window that took it
  orphan->Remove();
  orphan.reset();
  EXPECT_EQ(RecoverySlot::TakeOrphan(folder), nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(RecoveryFolderTest, ARemovedCopyNeverComesBackAndAnOlderNeverReplacesANewer) {
  TemporaryFolder temporary;
  auto slot = RecoverySlot::Create(temporary / "recovery");
  ASSERT_NE(slot, nullptr);
  const std::uint64_t beforeRemoval = slot->Ticket();
  slot->RemoveCopy();
  EXPECT_EQ(slot->Write(beforeRemoval, "old"), 0);
  EXPECT_EQ(slot->Read(), std::nullopt);
  const std::uint64_t older = slot->Ticket(), newer = slot->Ticket();
  ASSERT_EQ(slot->Write(newer, "newer"), 0);
  ASSERT_EQ(slot->Write(older, "older"), 0);
  EXPECT_EQ(slot->Read(), "newer");
}

TEST(RecoveryFolderTest, TheFolderAndItsCopiesAreTheUsersAlone) {
  TemporaryFolder temporary;
  const mode_t saved = ::umask(0);
  const std::string made = temporary / "made/recovery";
  auto slot = RecoverySlot::Create(made);
  ::umask(saved);
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(slot->Write(slot->Ticket(), "edits"), 0);
  EXPECT_EQ(ModeOf(temporary / "made") & 07777, 0700u);
  EXPECT_EQ(ModeOf(made) & 07777, 0700u);
  EXPECT_EQ(ModeOf(CopyIn(made)), S_IFREG | 0600u);
  // A folder that was open to others is closed.
  const std::string open = temporary / "open";
  ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
  ASSERT_NE(RecoverySlot::Create(open), nullptr);
  EXPECT_EQ(ModeOf(open) & 07777, 0700u);
}

TEST(RecoveryFolderTest, NoLinkPlantedThereIsFollowed) {
  TemporaryFolder temporary;
  const std::string folder = temporary / "recovery";
  const std::string victim = temporary.Write("victim.txt", "someone's file");
  // The folder itself a link: refused.
  ASSERT_EQ(::symlink((temporary / "elsewhere").c_str(), (temporary / "linked").c_str()), 0);
  ASSERT_EQ(::mkdir((temporary / "elsewhere").c_str(), 0700), 0);
  EXPECT_EQ(RecoverySlot::Create(temporary / "linked"), nullptr);
  // A link that looks like a copy is never offered, and what it points to is never read.
  auto slot = RecoverySlot::Create(folder);
  ASSERT_NE(slot, nullptr);
  const std::string planted = folder + "/0123456789abcdef.copy";
  ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
  EXPECT_EQ(RecoverySlot::TakeOrphan(folder), nullptr);
  std::filesystem::remove(planted);  // before the window's own copy is looked for
  // A link put in place of a window's own copy is replaced, never written through.
  ASSERT_EQ(slot->Write(slot->Ticket(), "first"), 0);
  const std::string copy = CopyIn(folder);
  ASSERT_FALSE(copy.empty());
  ASSERT_EQ(::unlink(copy.c_str()), 0);
  ASSERT_EQ(::symlink(victim.c_str(), copy.c_str()), 0);
  ASSERT_EQ(slot->Write(slot->Ticket(), "second"), 0);
  EXPECT_EQ(ReadBytes(victim), "someone's file");
  EXPECT_EQ(ModeOf(copy), S_IFREG | 0600u);
  EXPECT_EQ(slot->Read(), "second");
}

TEST(RecoveryFolderTest, AnotherUsersFolderIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  TemporaryFolder temporary;
  // Root in a folder of the user's.
  const std::string users = temporary / "users";
  ASSERT_EQ(::mkdir(users.c_str(), 0700), 0);
  ASSERT_EQ(::chown(users.c_str(), testing::User, testing::User), 0);
  EXPECT_EQ(RecoverySlot::Create(users), nullptr);
  EXPECT_EQ(RecoverySlot::TakeOrphan(users), nullptr);

  // The user in a folder of the user's own, and in root's.
  ASSERT_EQ(::chmod(temporary.Path().c_str(), 0755), 0);
  const std::string roots = temporary / "roots";
  ASSERT_EQ(::mkdir(roots.c_str(), 0777), 0);
  EXPECT_EQ(testing::RunAs(testing::User,
                           [&] {
                             auto own = RecoverySlot::Create(users + "/recovery");
                             if (!own || own->Write(own->Ticket(), "edits") != 0) return 1;
                             if ((ModeOf(users + "/recovery") & 07777) != 0700) return 2;
                             if (ModeOf(CopyIn(users + "/recovery")) != (S_IFREG | 0600u)) return 3;
                             return RecoverySlot::Create(roots) == nullptr ? 0 : 4;
                           }),
            0);
}

}  // namespace
}  // namespace kelvane
