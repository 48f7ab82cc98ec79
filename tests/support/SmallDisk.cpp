/*
 * Mounts a tmpfs for a test; a failed mount is kept as text, not thrown, so Unavailable must be
 * checked before use.
 */
#include "SmallDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kelvane::testing {

bool EnterPrivateMountNamespace(std::string& why) {
  // Mounts in the new namespace can still propagate to the old one until the whole tree is made
  // private.
  if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0) return true;
  why = std::string("no mount namespace of our own (needs root): ") + std::strerror(errno);
  return false;
}

SmallDisk::SmallDisk(const std::string& folder, const std::string& options) : folder_(folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder_, ignored);
  if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0)
    unavailable_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH unmounts even while files there are still open.
  if (unavailable_.empty()) ::umount2(folder_.c_str(), MNT_DETACH);
}

std::string SmallDisk::MakeReadOnly() const {
  if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0) return "";
  return std::string("cannot remount the tmpfs read-only: ") + std::strerror(errno);
}

void SmallDisk::FillUp() const {
  const int fd = ::open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const std::string block(4096, 'f');
  // A short write still counts as progress; the loop ends at the first failure, after at most 16
  // full blocks under size=64k.
  while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
  }
  if (fd >= 0) ::close(fd);
}

}  // namespace kelvane::testing
