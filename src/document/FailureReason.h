#pragma once
// An error that escaped a step, as the last part of a message that names
// the step ("Cannot write the file k.xlsx: No such file or directory
// (/nonexistent)"): for an error number the system's words and the file it
// concerns, for memory running short "Cannot allocate memory", else the
// error's own text.

#include <exception>
#include <string>

namespace kelvane {

std::string ReasonOf(const std::exception& failure);

// The same for the exception being handled, of any kind; only inside a catch.
std::string ReasonOfCurrentException();

}  // namespace kelvane
