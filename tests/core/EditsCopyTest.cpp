// The recovery copy's bytes: whatever a path or a text holds comes back as it
// was, and bytes that are no such copy are refused.

#include <gtest/gtest.h>

#include "document/EditsCopy.h"

namespace kelvane {
namespace {

TEST(EditsCopyTest, WhatACopyHoldsComesBack) {
  FileStamp file;
  file.exists = true;
  file.device = 2049;
  file.inode = 1234567;
  const EditsCopy copies[] = {
      {"", {}, "NS60E 30/40 N\n"},                                 // a new book
      {"/home/a/site 3/book.txt", file, "NS60E 30/40 N # caf\xC3\xA9\n"},
      {std::string("/home/a/caf\xE9\nline.txt"), file, ""},       // a name that is not UTF-8, with a line end
      {"/b", file, std::string("text\0after a NUL\n", 17)},
  };
  for (const EditsCopy& copy : copies) {
    SCOPED_TRACE(copy.path);
    const std::optional<EditsCopy> back = ReadEditsCopy(CopyBytes(copy));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->path, copy.path);
    EXPECT_EQ(back->file.exists, copy.file.exists);
    EXPECT_TRUE(!copy.file.exists || back->file.SameFile(copy.file));
    EXPECT_EQ(back->text, copy.text);
  }
}

TEST(EditsCopyTest, BytesThatAreNoCopyAreRefused) {
  const std::string whole = CopyBytes({"/home/a/book.txt", {}, "NS60E 30/40 N\n"});
  for (const std::string& bytes : {std::string(), std::string("NS60E 30/40 N\n"), whole.substr(0, 30),
                                   std::string("Kelvane unsaved edits 1\npath 99\n/short\nfile none\n\n"),
                                   std::string("Kelvane unsaved edits 1\npath 2\n/a\nfile 1\n\n")})
    EXPECT_EQ(ReadEditsCopy(bytes), std::nullopt) << bytes;
}

}  // namespace
}  // namespace kelvane
