// Export -> import -> export, for every layout Kelvane writes, over the
// fixture of the exports and the generated 32,766-line file: the fault rows
// come back with the same numbers and senses in the same order, byte for
// byte in the fields the layout gives a fault by. Because each of those
// fields is written with its layout's precision and compared as written,
// this also shows that the field book's angles convert back to the file's
// numbers within that precision. The import reads the lines as written
// (no projection): projected again, a line the export rounded off its
// plane by a hundredth can move by that hundredth.

#include <gtest/gtest.h>

#include <cmath>

#include "FormatReaders.h"
#include "MixedInput.h"
#include "TemporaryFolder.h"
#include "export/ExportFormats.h"
#include "import/ForeignInput.h"
#include "import/SenseWords.h"
#include "presentation/OutputFormats.h"
#include "records/TextLines.h"

namespace kelvane {
namespace {

// The fields of one fault row that give the fault, as written.
using FaultRow = std::vector<std::string>;

std::vector<std::string> Lines(const std::string& bytes) { return SplitIntoLines(bytes); }

// The fault rows of a layout's file, by the layout's rules.
std::vector<FaultRow> FaultRows(std::string_view key, const std::string& bytes) {
  std::vector<FaultRow> rows;
  const std::vector<std::string> lines = Lines(bytes);
  if (key == "csv") {
    const auto table = testing::ParseCsv(bytes);
    // dip_direction, dip, strike, trend, plunge, rake, sense
    for (std::size_t r = 1; r < table.size(); ++r) {
      const auto& row = table[r];
      const bool fault = !row[4].empty() && !row[7].empty() && row[15].size() == 1 &&
                         std::string_view("NRDS").find(row[15][0]) != std::string_view::npos;
      if (fault) rows.push_back({row[4], row[5], row[6], row[7], row[8], row[15]});
    }
  } else if (key == "mvx") {
    for (const std::string& line : lines) {
      std::vector<std::string> fields;
      for (std::size_t at = 0; at < line.size();) {
        const std::size_t end = line.find("  ", at);
        fields.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? line.size() : end + 2;
      }
      const auto sense = fields.size() == 5 ? SenseOfWord(fields[4]) : std::nullopt;
      const bool fault = sense && *sense != '?' && fields[0] != "?" && fields[2] != "?" && std::stod(fields[1]) <= 90 &&
                         std::stod(fields[3]) >= 0;
      if (fault) rows.push_back({fields[0], fields[1], fields[2], fields[3], std::string(1, *sense)});
    }
  } else if (key == "rgf") {
    for (std::size_t i = 1; i < lines.size(); ++i) {
      std::vector<std::string> cells;
      for (std::size_t at = 0;;) {
        const std::size_t end = lines[i].find('\t', at);
        cells.push_back(lines[i].substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
      }
      rows.push_back({cells[3], cells[4], cells[5], cells[6], cells[7]});  // DIP_DIR to SENSE
    }
  } else {
    // fpl, sat, slk, sdr: every line after the first is a whole fault row.
    for (std::size_t i = 1; i < lines.size(); ++i) rows.push_back({lines[i]});
  }
  return rows;
}

// Whether a row's plane, line and sense, as written, give no slip: N or R
// on a line along the strike, D or S on a line along the dip line.
bool SlipUndefinedAsWritten(std::string_view key, const FaultRow& row) {
  if (key == "sat" || key == "slk" || key == "sdr") return false;  // a rake always names an end
  std::vector<std::string> fields = row;
  if (key == "csv") fields.erase(fields.begin() + 2);  // the strike
  if (fields.size() == 1) {                            // an fpl row: SQ,dd,dip,az,pl
    std::vector<std::string> cut;
    for (std::size_t at = 0;;) {
      const std::size_t end = row[0].find(',', at);
      cut.push_back(row[0].substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    fields = {cut[1], cut[2], cut[3], cut[4], std::string(1, "?RNDS"[std::stoi(cut[0]) % 10])};
  }
  const double radians = M_PI / 180, dd = std::stod(fields[0]) * radians, dip = std::stod(fields[1]) * radians;
  const double trend = std::stod(fields[2]) * radians, plunge = std::stod(fields[3]) * radians;
  const char sense = *SenseOfWord(fields[4]);
  const double line[] = {std::sin(trend) * std::cos(plunge), std::cos(trend) * std::cos(plunge), -std::sin(plunge)};
  const double strike[] = {-std::cos(dd), std::sin(dd), 0};
  const double upDip[] = {-std::sin(dd) * std::cos(dip), -std::cos(dd) * std::cos(dip), std::sin(dip)};
  auto dot = [&](const double* v) { return line[0] * v[0] + line[1] * v[1] + line[2] * v[2]; };
  return std::fabs(dot(sense == 'N' || sense == 'R' ? upDip : strike)) < 1e-6;  // as the slip rule counts zero
}

std::string Export(std::string_view key, const FaultDocument& document) {
  if (key == "mvx") return FormatGrid(document.Grid(), OutputFormat::FaultSlipData);
  std::string error;
  const auto file = ExportDocument(*ExportFormatNamed(key), document, "data", error);
  EXPECT_TRUE(file) << error;
  return file ? file->bytes : std::string();
}

void ExpectRoundTrip(const FaultDocument& original, const std::string& source) {
  const TemporaryFolder folder;
  for (const std::string key : {"csv", "xlsx", "fpl", "rgf", "sat", "slk", "sdr", "mvx"}) {
    SCOPED_TRACE(source + " as " + key);
    const std::string first = Export(key, original);
    const std::string path = folder.Write("data." + key, first);
    Options asWritten;
    asWritten.projectStriae = false;
    FaultDocument imported;
    const OpenedInput opened = OpenInput(imported, path, "data." + key, {}, asWritten);
    ASSERT_TRUE(opened.outcome.Loaded()) << opened.outcome.message;
    ASSERT_EQ(opened.layout, ForeignLayoutNamed(key));
    // The workbook is compared through its CSV, which holds the same cells.
    const std::string compared = key == "xlsx" ? "csv" : key;
    const std::vector<FaultRow> before = FaultRows(compared, key == "xlsx" ? Export("csv", original) : first);
    const std::vector<FaultRow> after = FaultRows(compared, Export(compared, imported));
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(opened.records, static_cast<int>(before.size()));
    // Each row comes back, but one whose written line has no end for its
    // sense (its rounding put it exactly along the strike or the dip line):
    // the export leaves that out of a fault layout, as it would the same
    // numbers typed.
    std::size_t next = 0, undefined = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (next < after.size() && after[next] == before[i]) {
        ++next;
        continue;
      }
      ASSERT_TRUE(SlipUndefinedAsWritten(compared, before[i])) << "fault row " << i + 1 << " " << before[i].front();
      ++undefined;
    }
    EXPECT_EQ(next, after.size());
    EXPECT_LE(undefined, before.size() / 1000);
  }
}

TEST(RoundTrip, FixtureOfTheExports) {
  FaultDocument original;
  ASSERT_TRUE(original.Load(std::string(EXPORT_DATA) + "/input.txt", Options{}).Loaded());
  ExpectRoundTrip(original, "the fixture");
}

TEST(RoundTrip, GeneratedFile) { ExpectRoundTrip(LargeMixedDocument(), "the generated file"); }

}  // namespace
}  // namespace kelvane
