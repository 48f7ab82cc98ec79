/*
 * Turns an exception into the reason text of a message by testing its dynamic type from the most
 * specific class to the most general.
 */
#include "document/FailureReason.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

namespace kelvane {

std::string ReasonOf(const std::exception& failure) {
  if (dynamic_cast<const std::bad_alloc*>(&failure)) return std::strerror(ENOMEM);
  // filesystem_error derives from system_error, so it must be tested first or the path would be
  // lost.
  if (const auto* file = dynamic_cast<const std::filesystem::filesystem_error*>(&failure)) {
    std::string reason = file->code().message();
    if (!file->path1().empty()) reason += " (" + file->path1().string() + ")";
    return reason;
  }
  if (const auto* system = dynamic_cast<const std::system_error*>(&failure)) return system->code().message();
  return failure.what();
}

std::string ReasonOfCurrentException() {
  try {
    // Rethrows the exception being handled to recover its type; with none active, this ends the
    // program.
    throw;
  } catch (const std::exception& failure) {
    return ReasonOf(failure);
  } catch (...) {
    return "an unknown error";
  }
}

}  // namespace kelvane
