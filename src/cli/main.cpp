/*
 * Sets up the streams and signal handling before any conversion starts, then returns RunConvert's
 * result as exit status.
 */
#include <unistd.h>

#include <iostream>

#include "cli/ConvertCommand.h"
#include "files/SaveInterruption.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  kelvane::HoldEndingSignalsDuringSaves();
  return kelvane::RunConvert(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                              ::isatty(STDERR_FILENO) == 1);
}
