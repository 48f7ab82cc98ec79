// Writes the benchmarks' mixed input file, so that the converter's peak
// memory can be measured on the same bytes: kelvane-mixed-input FILE [LINES]

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "MixedInput.h"
#include "document/FaultDocument.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: kelvane-mixed-input FILE [LINES]\n";
    return 2;
  }
  const int lines = argc == 3 ? std::atoi(argv[2]) : kelvane::MaximumLines;
  const std::string text = kelvane::MakeMixedInput(lines);
  std::ofstream file(argv[1], std::ios::binary);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  if (!file) {
    std::cerr << "Cannot write the file " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
