// Writes the README's worked example of two tectonic phases, the field book
// that the test code makes, to standard output:
//   kelvane_two_phase_example > docs/two-phases.txt

#include <cstdio>

#include "SyntheticFaults.h"

int main() { std::fputs(kelvane::synthetic::TwoPhaseExample().c_str(), stdout); }
