/*
 * Finds the file that a path leads to, following links by hand where the target does not exist
 * yet, and compares two paths by that result.
 */
#include "cli/OutputFiles.h"

#include <sys/stat.h>

#include <filesystem>

namespace kelvane {

namespace {
// As many links as the kernel follows in one path.
constexpr int MostLinks = 40;

// A device or a FIFO passes every output on, as the shell's redirections do: none replaces another.
bool TakesEveryOutput(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}
}  // namespace

std::optional<OutputFile> OutputFileOf(const std::string& given) {
  std::filesystem::path path = given;
  for (int links = 0; links <= MostLinks; ++links) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0)
      return TakesEveryOutput(path) ? std::nullopt : std::optional(OutputFile{status.st_dev, status.st_ino, {}});
    // stat failed but the name is a link, so it dangles: go one link further and try again.
    if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
      std::error_code error;
      const std::filesystem::path target = std::filesystem::read_symlink(path, error);
      if (error) return std::nullopt;
      // A relative target counts from the link's own folder: "out/a" pointing to "b/c" leads to
      // "out/b/c".
      path = target.is_absolute() ? target : path.parent_path() / target;
      continue;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (!path.has_filename() || ::stat(folder.c_str(), &status) != 0) return std::nullopt;
    return OutputFile{status.st_dev, status.st_ino, path.filename().string()};
  }
  return std::nullopt;
}

bool SameOutputFile(const std::string& first, const std::string& second) {
  // Comes before the spelling test, so "/dev/null" given twice is not a clash.
  if (TakesEveryOutput(first) || TakesEveryOutput(second)) return false;
  if (first == second) return true;
  const auto a = OutputFileOf(first);
  // Two paths without a known file do not count as the same.
  return a && a == OutputFileOf(second);
}

}  // namespace kelvane
