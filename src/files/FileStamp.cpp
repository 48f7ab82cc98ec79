/*
 * Asks the system what a path names now, and makes relative paths absolute by putting the current
 * folder in front.
 */
#include "files/FileStamp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kelvane {

FileStamp StampOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return {true, status.st_dev, status.st_ino, status.st_size,
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  std::vector<char> folder(4096);
  while (::getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE) return path;  // no current folder to name: the path as given
    folder.resize(folder.size() * 2);
  }
  std::string absolute(folder.data());
  // Only the root folder ends in a slash: from "/" the path "a" becomes "/a", from "/tmp" it
  // becomes "/tmp/a".
  if (absolute.back() != '/') absolute += '/';
  return absolute + path;
}

}  // namespace kelvane
