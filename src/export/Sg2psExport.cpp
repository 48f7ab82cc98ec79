// SG2PS (.rgf): a header row of its reserved names, then one TAB-separated
// row per fault; ASCII without a byte-order mark, CR LF. The program also
// needs a settings file (.set) of the same base name, which is the user's.

#include "export/ExportText.h"
#include "export/ExportWriters.h"

namespace kelvane {

namespace {

// The location: letters, digits, '_' and '-' only.
std::string Location(std::string_view baseName) {
  std::string location = AsciiText(baseName);
  for (char& c : location) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!kept) c = '_';
  }
  return location.empty() ? "data" : location;
}

std::string_view SenseWord(char sense) {
  switch (sense) {
    case 'N':
      return "NORMAL";
    case 'R':
      return "REVERSE";
    case 'D':
      return "DEXTRAL";
    default:
      return "SINISTRAL";  // S
  }
}

}  // namespace

std::optional<std::string> WriteSg2ps(const ExportSource& source, std::string&) {
  std::string out = "DATA_ID\tLOCATION\tDATATYPE\tDIP_DIR\tDIP\tL_DIP_DIR\tL_DIP\tSENSE\tCOMMENT\r\n";
  const std::string location = Location(source.baseName);
  for (const ExportedFault& fault : source.faults) {
    if (!fault.Complete()) continue;
    out += 'L';
    out += std::to_string(fault.line);
    out += '\t';
    out += location;
    out += "\tSTRIAE";
    for (const double angle :
         {fault.plane->dipDirection, fault.plane->dip, fault.striae->trend, fault.striae->plunge}) {
      out += '\t';
      AppendDecimal(out, angle);
    }
    out += '\t';
    out += SenseWord(fault.sense);
    out += '\t';
    out += AsciiText(fault.remark);  // tabs and other control characters become blanks
    out += "\r\n";
  }
  return out;
}

}  // namespace kelvane
