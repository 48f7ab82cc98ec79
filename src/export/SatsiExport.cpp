// SATSI (.sat): one title line shorter than 80 characters (a longer one
// makes the program hang), then "0 0 dipdir dip rake" per fault (the two bin
// numbers of one domain), blank-separated, LF.

#include "export/ExportText.h"
#include "export/ExportWriters.h"

namespace kelvane {

std::optional<std::string> WriteSatsi(const ExportSource& source, std::string&) {
  return BlankSeparatedFile(ShortTitle("Fault-slip data of ", source.baseName), source.faults, "0 0 ",
                            [](const ExportedFault& f) {
                              return ThreeValues{f.plane->dipDirection, f.plane->dip, *f.rake};
                            });
}

}  // namespace kelvane
