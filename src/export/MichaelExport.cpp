// Michael's linear inversion (.slk): one comment line shorter than 80
// characters, then "dipdir dip rake" per fault, blank-separated, LF.

#include "export/ExportText.h"
#include "export/ExportWriters.h"

namespace kelvane {

std::optional<std::string> WriteMichael(const ExportSource& source, std::string&) {
  return BlankSeparatedFile(ShortTitle("Fault-slip data of ", source.baseName), source.faults, "",
                            [](const ExportedFault& f) {
                              return ThreeValues{f.plane->dipDirection, f.plane->dip, *f.rake};
                            });
}

}  // namespace kelvane
