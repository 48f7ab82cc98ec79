// The workbook is made in the system's temporary folder ($TMPDIR) before its
// bytes are handed to the save: a folder that is missing, not a folder, not
// writable by the user or full fails the export with a reason naming it, and
// the workbook library's own "[ERROR]" lines never reach standard error.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "SaveTestSupport.h"
#include "SmallDisk.h"
#include "TemporaryFolder.h"
#include "export/ExportFormats.h"

namespace kelvane {
namespace {

using namespace kelvane::testing;  // children run as a user, small disks

// The workbook of the exports' fixture with TMPDIR set to `temporary`, in a
// child process run by `user`: the export's error, then what reached
// standard error meanwhile.
std::string ExportedWith(const std::string& temporary, uid_t user = User) {
  FaultDocument document;
  EXPECT_TRUE(document.Load(std::string(EXPORT_DATA) + "/input.txt", Options{}).Loaded());
  const ChildRun run = RunAs(user, [&] {
    const int caught = ::memfd_create("standard-error", 0);
    ::dup2(caught, STDERR_FILENO);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    std::string error;
    const bool made = ExportDocument(*ExportFormatNamed("xlsx"), document, "input", error).has_value();
    std::string written(4096, '\0');
    written.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::pread(caught, written.data(), written.size(), 0))));
    return (made ? std::string("made") : error) + "\n" + written;
  });
  EXPECT_TRUE(run.exited && run.status == 0) << run.status;
  return run.result;
}

TEST(WorkbookTemporaryFolder, AFolderThatCannotTakeItIsNamedWithTheReason) {
  TemporaryFolder folder;
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
  const std::string file = folder.Write("input.txt", "");
  std::filesystem::create_directory(folder / "closed");
  ASSERT_EQ(::chmod((folder / "closed").c_str(), 0555), 0);
  const struct {
    const char* name;
    std::string temporary;
    std::string outcome;
  } cases[] = {
      {"a missing folder", "/nonexistent", "the temporary folder /nonexistent is missing\n"},
      {"a file", file, "the temporary folder " + file + " cannot be used: Not a directory\n"},
      {"a folder the user cannot write", folder / "closed",
       "the temporary folder " + folder / "closed" + " cannot be used: Permission denied\n"},
      {"a folder that takes it", folder.Path().string(), "made\n"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(ExportedWith(test.temporary), test.outcome);
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"closed", "input.txt"}));
}

TEST(WorkbookTemporaryFolder, AFullFolderIsNamedAsFull) {
  std::string why;
  if (!EnterPrivateMountNamespace(why)) GTEST_SKIP() << why;
  TemporaryFolder folder;
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);  // the user reaches the disk
  const SmallDisk disk(folder / "disk", "mode=0777,size=64k");
  if (!disk.Unavailable().empty()) GTEST_SKIP() << disk.Unavailable();
  disk.FillUp();
  EXPECT_EQ(ExportedWith(folder / "disk"), "the temporary folder " + folder / "disk" + " is full\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "disk"), {}), 1) << "only the filler";
}

}  // namespace
}  // namespace kelvane
