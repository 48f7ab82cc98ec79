#pragma once
// Readers of the exchange formats, written from the formats' rules alone, so
// that a test can read back what a writer wrote. Each checks the layout as it
// reads (line ends, header, columns, number form) through GoogleTest.

#include <optional>
#include <string>
#include <vector>

namespace kelvane::testing {

// One fault as a format holds it. A rake format gives the plane and the
// rake; the others the plane, the line and the sense letter.
struct ReadFault {
  int line = 0;  // the file line, where the format keeps it
  std::optional<double> dipDirection, dip, trend, plunge, rake;
  char sense = 0;
  std::string text;  // the remark or comment, where the format keeps it
};

// RFC 4180 rows of fields; lines must end in CR LF.
std::vector<std::vector<std::string>> ParseCsv(const std::string& bytes);

std::vector<ReadFault> ReadCsv(const std::string& bytes);
std::vector<ReadFault> ReadTectonicsFp(const std::string& bytes, const std::string& locationName);
std::vector<ReadFault> ReadSg2ps(const std::string& bytes, const std::string& location);
std::vector<ReadFault> ReadSatsi(const std::string& bytes);
std::vector<ReadFault> ReadMichael(const std::string& bytes);
std::vector<ReadFault> ReadStrikeDipRake(const std::string& bytes);

}  // namespace kelvane::testing
