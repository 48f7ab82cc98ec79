#pragma once
// A small disk for the tests of saving: a tmpfs mounted on a new folder,
// which a test can fill up or make read-only.

#include <string>

namespace kelvane::testing {

// Moves this process into a mount namespace of its own, so that no mount
// made by the test outlives it or shows outside it; false with the reason
// where that is not allowed (it needs root).
bool EnterPrivateMountNamespace(std::string& why);

// A tmpfs on `folder` (made when missing) with the mount options given,
// unmounted at the end of the scope. Mounting needs root; `Unavailable`
// then says why.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& folder, const std::string& options = "size=64k");
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Empty once mounted, else why it could not be.
  const std::string& Unavailable() const { return unavailable_; }
  // Empty once read-only, else why it could not be made so.
  std::string MakeReadOnly() const;
  // Adds the file "filler", which takes every free block.
  void FillUp() const;

 private:
  std::string folder_;
  std::string unavailable_;
};

}  // namespace kelvane::testing
