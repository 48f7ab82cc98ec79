#include "files/SaveTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "files/StickyFolder.h"
#include "files/SystemCalls.h"

namespace kelvane {

namespace {

// As many links as the kernel follows before it reports ELOOP.
constexpr int MaximumLinks = 40;

std::optional<int> DescriptorNumber(const std::string& name) {
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoi(name);
}

// True for this process's descriptor folders once every link is resolved:
// /proc/PID/fd (behind /dev/fd and /proc/self/fd) and /proc/PID/task/TID/fd.
bool IsOwnDescriptorFolder(const std::string& folder) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr), &std::free);
  if (!real) return false;
  const std::string resolved = real.get();
  const std::string own = "/proc/" + std::to_string(::getpid());
  if (resolved == own + "/fd") return true;
  const std::string tasks = own + "/task/";
  return resolved.size() > tasks.size() + 3 && resolved.compare(0, tasks.size(), tasks) == 0 &&
         resolved.compare(resolved.size() - 3, 3, "/fd") == 0 &&
         resolved.find('/', tasks.size()) == resolved.size() - 3;
}

// The text of a symbolic link; empty with errno set when it cannot be read.
std::string ReadLink(const std::string& path) {
  std::string target(PATH_MAX, '\0');
  const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
  if (length <= 0) return {};
  target.resize(static_cast<std::size_t>(length));
  return target;
}

}  // namespace

SaveTarget ResolveSaveTarget(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop <= MaximumLinks; ++hop) {
    const std::string folder = FolderOf(current);
    const std::string name = current.substr(current.rfind('/') + 1);
    if (const std::optional<int> number = DescriptorNumber(name); number && IsOwnDescriptorFolder(folder))
      return {current, number, 0};
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return {current, std::nullopt, 0};
    if (!MayUseInStickyFolder(folder, status.st_uid)) return {current, std::nullopt, EACCES};
    const std::string link = ReadLink(current);
    if (link.empty()) return {current, std::nullopt, errno};
    current = link.front() == '/' ? link : folder + "/" + link;
  }
  return {path, std::nullopt, ELOOP};
}

}  // namespace kelvane
