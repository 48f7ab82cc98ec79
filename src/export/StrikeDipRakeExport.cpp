// Strike, dip, rake (.sdr): a '%' comment naming the columns, then exactly
// three blank-separated columns per fault (a fourth breaks its readers), LF.
// The strike has the dip on its right.

#include "export/ExportText.h"
#include "export/ExportWriters.h"

namespace kelvane {

std::optional<std::string> WriteStrikeDipRake(const ExportSource& source, std::string&) {
  return BlankSeparatedFile("% strike dip rake", source.faults, "", [](const ExportedFault& f) {
    return ThreeValues{f.plane->strike, f.plane->dip, *f.rake};
  });
}

}  // namespace kelvane
