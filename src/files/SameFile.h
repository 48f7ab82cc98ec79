#pragma once
// Whether two paths name one file, also through links or other spellings.

#include <string>

namespace kelvane {

// True when both paths exist and lead to the same file (same device and
// inode, symbolic links followed). A path that does not exist names no file.
bool IsSameFile(const std::string& first, const std::string& second);

}  // namespace kelvane
