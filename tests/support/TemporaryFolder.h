#pragma once
// A fresh folder for one test's files, removed with everything in it, and a
// file's bytes read or written whole.

#include <filesystem>
#include <string>
#include <vector>

namespace kelvane {

// The whole file; throws when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
// Makes or replaces the file; throws when it cannot be written.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  // Writes `bytes` to `name` in the folder; the file's path.
  std::string Write(const std::string& name, const std::string& bytes) const;

  // The names in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

}  // namespace kelvane
