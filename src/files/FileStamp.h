#pragma once
// What a program that keeps a file open for editing needs to know of it on
// disk: which file a path names, and whether it has changed since it was
// last read or written.

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace kelvane {

// A file as last seen: which file it is (device and inode), its size and
// its modification time. Two stamps of one path differ when another program
// wrote or replaced the file between them.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modifiedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
  // The same file, whatever its contents.
  bool SameFile(const FileStamp& other) const { return exists && other.exists && device == other.device && inode == other.inode; }
};

// The stamp of the file `path` names now, links followed; `exists` false when it names none.
FileStamp StampOf(const std::string& path);

// `path` made absolute against the current folder, its bytes kept as they
// are (no link is resolved, no spelling changed).
std::string AbsolutePath(const std::string& path);

}  // namespace kelvane
