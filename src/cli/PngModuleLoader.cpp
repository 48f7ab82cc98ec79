#include "cli/PngModuleLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "stereonet/PngModule.h"

namespace kelvane {

namespace {

// The folder of the running program's file, with its final '/'; empty when
// the kernel does not say.
std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0) return {};
  if (static_cast<std::size_t>(length) >= sizeof path) {
    errno = ENAMETOOLONG;
    return {};
  }
  const std::string_view file(path, static_cast<std::size_t>(length));
  return std::string(file.substr(0, file.rfind('/') + 1));
}

PngModuleEntry* LoadEntry(std::string& reason) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) {
    reason = std::string("the PNG drawing module cannot be found: ") + std::strerror(errno);
    return nullptr;
  }
  // Loaded once for the rest of the run; it is never unloaded.
  void* module = ::dlopen((folder + KELVANE_PNG_MODULE).c_str(), RTLD_NOW | RTLD_LOCAL);
  void* entry = module ? ::dlsym(module, PngModuleEntryName) : nullptr;
  if (!entry) reason = std::string("the PNG drawing module cannot be loaded: ") + ::dlerror();
  return reinterpret_cast<PngModuleEntry*>(entry);
}

}  // namespace

PngEncoder ModulePngEncoder() {
  return [](const DrawingFunction& draw, int width, int height, std::string& bytes, std::string& reason) {
    PngModuleEntry* const encode = LoadEntry(reason);
    return encode && encode(draw, width, height, bytes);
  };
}

}  // namespace kelvane
