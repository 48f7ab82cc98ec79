// TectonicsFP fault planes (.fpl): ";LocName=" and the input's name, then
// "SQ,dipdir,dip,azimuth,plunge" per fault; ASCII, CR LF. Its reader stops
// the whole file at a line it cannot read, so only complete faults are written.

#include "export/ExportText.h"
#include "export/ExportWriters.h"

namespace kelvane {

namespace {

// The sense code alone: no quality digit.
char SenseCode(char sense) {
  switch (sense) {
    case 'R':
      return '1';
    case 'N':
      return '2';
    case 'D':
      return '3';
    default:
      return '4';  // S
  }
}

}  // namespace

std::optional<std::string> WriteTectonicsFp(const ExportSource& source, std::string&) {
  std::string out = ";LocName=" + AsciiText(source.baseName) + "\r\n";
  for (const ExportedFault& fault : source.faults) {
    if (!fault.Complete()) continue;
    out += SenseCode(fault.sense);
    for (const double angle :
         {fault.plane->dipDirection, fault.plane->dip, fault.striae->trend, fault.striae->plunge}) {
      out += ',';
      AppendDecimal(out, angle);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace kelvane
