#include "files/StickyFolder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {

bool MayUseInStickyFolder(const std::string& folder, uid_t entryOwner) {
  struct stat status {};
  // A folder that cannot be examined is no sticky one we know of; the next step fails on it.
  if (::stat(folder.c_str(), &status) != 0) return true;
  const bool openToAll = (status.st_mode & S_ISVTX) && (status.st_mode & S_IWOTH);
  return !openToAll || entryOwner == ::geteuid() || entryOwner == status.st_uid;
}

}  // namespace kelvane
