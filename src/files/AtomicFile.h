#pragma once
// Writing an output file so that a failure never costs the user a file.

#include <string>
#include <string_view>

namespace kelvane {

// Writes `bytes` to `path`. A regular file (or a new one) is written to a
// temporary file beside it and renamed over it only when complete and
// flushed to disk; a replaced file keeps its permission bits, and a symbolic
// link keeps pointing at the file it names. An existing target that is not a
// regular file (a device, a FIFO) is written in place. On failure the target
// is untouched, the temporary file is removed, `error` names the file and
// the system's reason, and the result is false.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace kelvane
