// Every exchange format on one fixture (every sense, an overturned plane, an
// upward projected line, unreadable records, a remark with commas, quotes, a
// tab and bytes above 127): its bytes against a golden file, and a reader of
// the format's rules giving back the records' planes, lines and senses.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <numbers>
#include <regex>
#include <span>

#include "FormatReaders.h"
#include "MixedInput.h"
#include "TemporaryFolder.h"
#include "export/ExportFormats.h"
#include "export/ExportText.h"

namespace kelvane {
namespace {

using testing::ReadFault;

const std::string Fixture = std::string(EXPORT_DATA) + "/input.txt";
// The fixture's records that every fault format holds, by file line; the
// others are 10 (plane), 11 (striae), 12 and 14 (sense), 13 (slip).
const std::vector<int> CompleteLines = {2, 3, 5, 6, 7, 8, 9, 15};

class ExportOfFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(document_.Load(Fixture, Options{}).Loaded()); }

  std::string Bytes(std::string_view key) {
    std::string error;
    const auto file = ExportDocument(*ExportFormatNamed(key), document_, "input", error);
    EXPECT_TRUE(file.has_value()) << error;
    return file ? file->bytes : std::string();
  }

  const Tdata& RecordAtLine(int line) const {
    for (int i = 1; i <= document_.FaultCount(); ++i)
      if (document_.Records()[static_cast<std::size_t>(i)].LineIndex + 1 == line)
        return document_.Records()[static_cast<std::size_t>(i)];
    ADD_FAILURE() << "no record at line " << line;
    return document_.Records()[0];
  }

  FaultDocument document_;
};

struct Vector {
  double x, y, z;
};
double Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
// x east, y north, z up; a positive plunge points down.
Vector Line(double trend, double plunge) {
  return {std::cos(Radians(plunge)) * std::sin(Radians(trend)), std::cos(Radians(plunge)) * std::cos(Radians(trend)),
          -std::sin(Radians(plunge))};
}
Vector Pole(double dipDirection, double dip) { return Line(dipDirection + 180.0, 90.0 - dip); }
// Degrees between two axes, whichever way each points.
double AxisAngle(const Vector& a, const Vector& b) {
  return std::acos(std::min(1.0, std::fabs(Dot(a, b)))) * 180.0 / std::numbers::pi;
}
constexpr double Tolerance = 0.02;  // degrees: the formats round to hundredths

void ExpectSamePlane(const ReadFault& read, const Tdata& record) {
  ASSERT_TRUE(read.dipDirection && read.dip);
  EXPECT_GE(*read.dipDirection, 0);
  EXPECT_LT(*read.dipDirection, 360);
  EXPECT_GE(*read.dip, 0);
  EXPECT_LE(*read.dip, 90);
  EXPECT_LT(AxisAngle(Pole(*read.dipDirection, *read.dip), Pole(record.DipDirection, record.Dip)), Tolerance);
}

char SenseLetter(const Tdata& record) { return static_cast<char>(std::toupper(record.Sense.front())); }

// A line and a sense letter, as fpl, rgf and the CSV hold them.
void ExpectSameLineAndSense(const ReadFault& read, const Tdata& record) {
  ASSERT_TRUE(read.trend && read.plunge);
  EXPECT_GE(*read.plunge, 0);  // the lower hemisphere
  EXPECT_LE(*read.plunge, 90);
  EXPECT_LT(*read.trend, 360);
  EXPECT_LT(AxisAngle(Line(*read.trend, *read.plunge), Line(record.StriaeTrend, record.StriaePlunge)), Tolerance);
  EXPECT_EQ(read.sense, SenseLetter(record));
}

// A rake: the slip it gives lies along the record's striae and moves the
// hanging wall (the upper block) as the record's sense says.
// The hanging wall's slip that a rake gives, in Aki and Richards' convention.
Vector SlipOfRake(const ReadFault& read) {
  const double dd = *read.dipDirection, dip = *read.dip, rake = Radians(*read.rake);
  const Vector strike = Line(dd - 90, 0), upDip = Line(dd + 180, -dip);
  return {std::cos(rake) * strike.x + std::sin(rake) * upDip.x, std::cos(rake) * strike.y + std::sin(rake) * upDip.y,
          std::cos(rake) * strike.z + std::sin(rake) * upDip.z};
}

void ExpectRakeMeansTheSense(const ReadFault& read, const Tdata& record) {
  ASSERT_TRUE(read.rake);
  EXPECT_GT(*read.rake, -180);
  EXPECT_LE(*read.rake, 180);
  const double dd = *read.dipDirection, dip = *read.dip;
  const Vector slip = SlipOfRake(read);
  const Vector striae = Line(record.StriaeTrend, record.StriaePlunge);
  EXPECT_LT(AxisAngle(slip, striae), Tolerance);
  // On a plane of dip 0 the hanging wall goes down the dip by moving toward the dip direction.
  const Vector dextral = Line(dd + 90, 0), down = Line(dd, dip);
  switch (SenseLetter(record)) {
    case 'N':
      EXPECT_GT(Dot(slip, down), 0);
      break;
    case 'R':
      EXPECT_LT(Dot(slip, down), 0);
      break;
    case 'D':
      EXPECT_GT(Dot(slip, dextral), 0);
      break;
    case 'S':
      EXPECT_LT(Dot(slip, dextral), 0);
      break;
    default:
      ADD_FAILURE() << "a record without a sense was written";
  }
}

TEST_F(ExportOfFixture, EachFormatWritesItsGoldenBytes) {
  for (const ExportFormat& format : ExportFormats()) {
    if (format.Key() == "xlsx") continue;  // a zip with its creation time: its parts are read below
    SCOPED_TRACE(std::string(format.name));
    EXPECT_EQ(Bytes(format.Key()),
              ReadBytes(std::string(EXPORT_DATA) + "/expected." + std::string(format.Key())));
  }
}

TEST_F(ExportOfFixture, FaultFormatsReadBackAsTheCompleteRecords) {
  const std::map<std::string, std::vector<ReadFault>> read = {
      {"fpl", testing::ReadTectonicsFp(Bytes("fpl"), "input")},
      {"rgf", testing::ReadSg2ps(Bytes("rgf"), "input")},
      {"sat", testing::ReadSatsi(Bytes("sat"))},
      {"slk", testing::ReadMichael(Bytes("slk"))},
      {"sdr", testing::ReadStrikeDipRake(Bytes("sdr"))},
  };
  for (const auto& [key, faults] : read) {
    SCOPED_TRACE(key);
    ASSERT_EQ(faults.size(), CompleteLines.size());
    for (std::size_t i = 0; i < faults.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "line " << CompleteLines[i]);
      const Tdata& record = RecordAtLine(CompleteLines[i]);
      if (faults[i].line) {
        EXPECT_EQ(faults[i].line, CompleteLines[i]);
      }
      ExpectSamePlane(faults[i], record);
      if (faults[i].rake) {
        ExpectRakeMeansTheSense(faults[i], record);
      } else {
        ExpectSameLineAndSense(faults[i], record);
      }
    }
  }
}

// P and T: at 45 degrees from the plane, in the plane of its downward pole
// and the slip the rake gives, P along pole + slip and T along pole - slip.
// `axes`: the CSV's p_trend, p_plunge, t_trend and t_plunge.
void ExpectAxesOfTheSlip(const ReadFault& read, std::span<const std::string> axes) {
  ASSERT_EQ(axes.size(), 4u);
  for (const std::string& angle : axes) ASSERT_FALSE(angle.empty());
  const Vector pole = Pole(*read.dipDirection, *read.dip), slip = SlipOfRake(read);
  const double half = std::sqrt(0.5);  // pole and slip are orthogonal unit vectors
  const Vector p{(pole.x + slip.x) * half, (pole.y + slip.y) * half, (pole.z + slip.z) * half};
  const Vector t{(pole.x - slip.x) * half, (pole.y - slip.y) * half, (pole.z - slip.z) * half};
  EXPECT_LT(AxisAngle(Line(std::stod(axes[0]), std::stod(axes[1])), p), Tolerance);
  EXPECT_LT(AxisAngle(Line(std::stod(axes[2]), std::stod(axes[3])), t), Tolerance);
  EXPECT_GE(std::stod(axes[1]), 0);  // the lower hemisphere
  EXPECT_GE(std::stod(axes[3]), 0);
}

TEST_F(ExportOfFixture, Sg2psCommentIsTheRemarkInAscii) {
  const auto faults = testing::ReadSg2ps(Bytes("rgf"), "input");
  ASSERT_EQ(faults.size(), CompleteLines.size());
  EXPECT_EQ(faults[0].text, "normal, \"quoted\", with commas");
  EXPECT_EQ(faults[2].text, "dextral; a tab: there");       // the tab is a blank
  EXPECT_EQ(faults[3].text, "sinistral, caf?");             // one UTF-8 character
  EXPECT_EQ(faults[7].text, "Latin-1 ? and a semicolon;");  // one Latin-1 byte
}

// The worst problem of the fixture's record on each line.
const std::map<int, std::string> Statuses = {
    {2, "ok"},       {3, "ok"},    {5, "ok"},    {6, "ok"},    {7, "warning"},  {8, "warning"}, {9, "warning"},
    {10, "error"},   {11, "error"}, {12, "error"}, {13, "warning"}, {14, "error"}, {15, "ok"},
};

TEST_F(ExportOfFixture, CsvHoldsEveryRecordWithItsStatus) {
  const auto faults = testing::ReadCsv(Bytes("csv"));
  ASSERT_EQ(faults.size(), 13u);
  const auto rows = testing::ParseCsv(Bytes("csv"));
  for (std::size_t i = 0; i < faults.size(); ++i) {
    const Tdata& record = RecordAtLine(faults[i].line);
    SCOPED_TRACE(::testing::Message() << "line " << faults[i].line);
    EXPECT_EQ(faults[i].dipDirection.has_value(), record.PlaneValid);
    EXPECT_EQ(faults[i].trend.has_value(), record.StriaeValid);
    const bool complete = std::find(CompleteLines.begin(), CompleteLines.end(), faults[i].line) != CompleteLines.end();
    // The status is the record's worst problem; a complete record may carry warnings too.
    const std::string status = Statuses.at(faults[i].line);
    EXPECT_EQ(rows[i + 1][16], status);
    EXPECT_EQ(rows[i + 1][17].empty(), status == "ok");
    const std::span<const std::string> axes(rows[i + 1].begin() + 10, 4);
    if (!complete) {
      for (const std::string& angle : axes) EXPECT_EQ(angle, "");
      continue;
    }
    ExpectSamePlane(faults[i], record);
    ExpectSameLineAndSense(faults[i], record);
    ExpectRakeMeansTheSense(faults[i], record);
    ExpectAxesOfTheSlip(faults[i], axes);
  }
  EXPECT_EQ(faults[0].text, "normal, \"quoted\", with commas");
  EXPECT_EQ(faults[3].text, "sinistral, caf\xC3\xA9");
  EXPECT_EQ(faults[12].text, "Latin-1 \xC3\xA9 and a semicolon;");  // a Latin-1 byte as UTF-8
  EXPECT_EQ(rows[12][15], "90/60");                                 // a sense the pass does not accept, as typed
  // Each problem of the record in the column order of its tokens, as the window lists them.
  EXPECT_EQ(rows[6][17],
            "misfit 51.0° between the striae and the plane is above 10.0°; the projected striae point upward "
            "(plunge -8.7); in the lower hemisphere the same line is 124.5/8.7; sense R is dip slip, but the striae lie "
            "13.6° from the strike");
  EXPECT_EQ(rows[10][17], "sense 'X' is not D, N, R or S");
}

TEST_F(ExportOfFixture, CountsWhatEachFormatLeavesOutAndWhy) {
  const std::vector<ExportedFault> faults = ExportFaults(document_, FaultDetail::Basic);
  for (const ExportFormat& format : ExportFormats()) {
    SCOPED_TRACE(std::string(format.name));
    const ExportCounts counts = CountExport(format, faults);
    if (format.writesEveryRecord) {
      EXPECT_EQ(counts.written, 13);
      EXPECT_EQ(counts.leftOut, 0);
      EXPECT_EQ(LeftOutSummary(counts), "");
      EXPECT_EQ(ExportReport(counts, "out.csv"), "Wrote 13 records to out.csv.");
      EXPECT_EQ(LeftOutLines(format, faults), "");
    } else {
      EXPECT_EQ(counts.written, 8);
      EXPECT_EQ(counts.leftOut, 5);
      EXPECT_EQ(LeftOutSummary(counts),
                "left out 5 of 13 records: 2 sense not accepted, 1 plane not read, 1 striae not read, "
                "1 sense does not fit the striae");
      EXPECT_EQ(ExportReport(counts, "out.sdr"),
                "Wrote 8 records to out.sdr.\r\nLeft out 5 records: 2 sense not accepted, 1 plane not read, "
                "1 striae not read, 1 sense does not fit the striae.");
      // Each one by its line, as the window's report lists them.
      EXPECT_EQ(LeftOutLines(format, faults),
                "line 10 (record 8): plane not read\nline 11 (record 9): striae not read\n"
                "line 12 (record 10): sense not accepted\nline 13 (record 11): sense does not fit the striae\n"
                "line 14 (record 12): sense not accepted\n");
    }
  }
}

struct SheetCell {
  std::string text;
  bool inlineString = false;
};

// The XML of the workbook's sheet, read with the unzip tool.
std::string SheetXml(const std::string& workbook) {
  const std::string command = "unzip -p '" + workbook + "' xl/worksheets/sheet1.xml";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return {};
  }
  std::string sheet;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) sheet.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return sheet;
}

// The cells of the workbook's sheet, read from its XML.
std::map<std::pair<std::size_t, std::size_t>, SheetCell> SheetCells(const std::string& workbook, std::string& sheet) {
  sheet = SheetXml(workbook);
  std::map<std::pair<std::size_t, std::size_t>, SheetCell> cells;
  static const std::regex cell(R"re(<c r="([A-Z])(\d+)"([^>]*)>(?:<v>([^<]*)</v>|<is><t>([^<]*)</t></is>)</c>)re");
  for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), cell); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    std::string text = m[4].matched ? m[4].str() : m[5].str();
    for (const auto& [escaped, plain] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
      for (std::size_t at; (at = text.find(escaped)) != std::string::npos;)
        text.replace(at, std::strlen(escaped), plain);
    const auto row = static_cast<std::size_t>(std::stoi(m[2]) - 1),
               column = static_cast<std::size_t>(m[1].str()[0] - 'A');
    cells[{row, column}] = {text, m[3].str().find(R"(t="inlineStr")") != std::string::npos};
  }
  return cells;
}

TEST_F(ExportOfFixture, WorkbookHoldsTheCsvColumnsWithNumbersAsNumbers) {
  const TemporaryFolder folder;
  const std::string path = folder.Write("faults.xlsx", Bytes("xlsx"));
  std::string sheet;
  const auto cells = SheetCells(path, sheet);
  EXPECT_NE(sheet.find(R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)"),
            std::string::npos);
  const auto rows = testing::ParseCsv(Bytes("csv"));
  ASSERT_EQ(rows.size(), 14u);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      SCOPED_TRACE(::testing::Message() << "row " << r << " column " << c);
      const auto found = cells.find({r, c});
      const std::string& csv = rows[r][c];
      if (csv.empty()) {
        EXPECT_EQ(found, cells.end());
        continue;
      }
      ASSERT_NE(found, cells.end());
      const bool number = r > 0 && (c <= 1 || (c >= 4 && c <= 14));  // line, record, the angles and the misfit
      EXPECT_EQ(found->second.inlineString, !number);
      if (number) {
        EXPECT_DOUBLE_EQ(std::stod(found->second.text), std::stod(csv));
      } else {
        EXPECT_EQ(found->second.text, csv);
      }
    }
  }
}

// A cell holds at most 32,767 characters as Excel counts them (a character
// beyond the Basic Multilingual Plane counts twice): a longer text is cut
// after its last whole character that fits, and a note names the record.
TEST(WorkbookExport, TextLongerThanACellHoldsIsCutWithANote) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
  const struct {
    const char* name;
    std::string remark;
    std::string kept;
  } cases[] = {
      {"as long as a cell holds", std::string(32767, 'r'), std::string(32767, 'r')},
      {"one character longer", std::string(32768, 'r'), std::string(32767, 'r')},
      {"a wide character across the limit", std::string(32766, 'r') + emoji, std::string(32766, 'r')},
      {"far longer", std::string(100000, 'r'), std::string(32767, 'r')},
  };
  const TemporaryFolder folder;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    FaultDocument document;
    ASSERT_TRUE(document.LoadText("# site\nNS60E 30/40 N #" + test.remark + "\n", "long.txt", Options{}).Loaded());
    std::string error;
    const auto file = ExportDocument(*ExportFormatNamed("xlsx"), document, "long", error);
    ASSERT_TRUE(file.has_value()) << error;
    // The remark's cell, S2, found by hand: a regular expression would recurse once per character.
    const std::string sheet = SheetXml(folder.Write("long.xlsx", file->bytes));
    const std::size_t cell = sheet.find("<c r=\"S2\"");
    ASSERT_NE(cell, std::string::npos);
    const std::size_t start = sheet.find("<t>", cell) + 3;
    EXPECT_TRUE(sheet.substr(start, sheet.find("</t>", start) - start) == test.kept);
    const std::vector<std::string> notes =
        test.kept == test.remark
            ? std::vector<std::string>{}
            : std::vector<std::string>{
                  "the remark of record 1 (line 2) is cut to 32767 characters, the most a workbook cell holds"};
    EXPECT_EQ(file->counts.notes, notes);
    EXPECT_EQ(LeftOutSummary(file->counts), notes.empty() ? "" : notes[0]);
    // The CSV keeps the remark whole.
    EXPECT_NE(ExportDocument(*ExportFormatNamed("csv"), document, "long", error)->bytes.find(test.remark),
              std::string::npos);
  }
}

TEST(ExportFormats, AreFoundByKeyAndByExtensionInAnyCase) {
  EXPECT_EQ(ExportFormats().size(), 7u);
  for (const ExportFormat& format : ExportFormats()) {
    EXPECT_EQ(ExportFormatNamed(format.Key()), &format);
    EXPECT_EQ(ExportFormatForFileName("dir.x/faults" + std::string(format.extension)), &format);
  }
  EXPECT_EQ(ExportFormatForFileName("RESULT.CSV"), ExportFormatNamed("csv"));
  EXPECT_EQ(ExportFormatForFileName("a/b.Sdr"), ExportFormatNamed("sdr"));
  for (const char* other : {"faults.txt", "faults.mvx", "faults.csv.txt", "faults", "csv", "a.csv/b"})
    EXPECT_EQ(ExportFormatForFileName(other), nullptr) << other;
  EXPECT_EQ(ExportFormatNamed("table"), nullptr);
}

TEST(ExportFormats, BaseNameDropsFolderAndExtension) {
  const std::pair<const char*, const char*> cases[] = {{"site3.txt", "site3"}, {"/data/2024/site 3.prn", "site 3"},
                                                       {"a.b.c", "a.b"},       {"noext", "noext"},
                                                       {".hidden", ".hidden"}, {"", ""}};
  for (const auto& [path, base] : cases) EXPECT_EQ(BaseNameOf(path), base) << path;
}

TEST(ExportText, KeepsUtf8AndReadsOtherBytesAsLatin1) {
  const std::pair<std::string, std::string> utf8[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},
      {"\xC3", "\xC3\x83"},                          // a cut sequence
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},  // a surrogate is not UTF-8
  };
  for (const auto& [bytes, text] : utf8) EXPECT_EQ(Utf8Text(bytes), text);
  const std::pair<std::string, std::string> ascii[] = {{"caf\xC3\xA9!", "caf?!"},
                                                       {"caf\xE9!", "caf?!"},
                                                       {"a\tb\x01"
                                                        "c",
                                                        "a b c"},
                                                       {"\xF0\x9F\x98\x80", "?"}};
  for (const auto& [bytes, text] : ascii) EXPECT_EQ(AsciiText(bytes), text);
}

TEST(ExportText, TitleStaysShorterThanEightyCharacters) {
  EXPECT_EQ(ShortTitle("Fault-slip data of ", "site"), "Fault-slip data of site");
  EXPECT_EQ(ShortTitle("Fault-slip data of ", std::string(200, 'x')).size(), 79u);
}

TEST(ExportFormats, AnEmptyDocumentGivesHeadersOnly) {
  const FaultDocument empty;
  std::string error;
  for (const ExportFormat& format : ExportFormats()) {
    SCOPED_TRACE(std::string(format.name));
    const auto file = ExportDocument(format, empty, "", error);
    ASSERT_TRUE(file.has_value()) << error;
    EXPECT_EQ(file->counts.written + file->counts.leftOut, 0);
  }
  EXPECT_EQ(ExportDocument(*ExportFormatNamed("rgf"), empty, "", error)->bytes,
            "DATA_ID\tLOCATION\tDATATYPE\tDIP_DIR\tDIP\tL_DIP_DIR\tL_DIP\tSENSE\tCOMMENT\r\n");
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// Extreme and degenerate records: whatever a reader accepts, every format
// writes two-decimal numbers within their ranges and nothing else.
TEST(ExportFormats, ExtremeRecordsStayWithinTheFormatsRanges) {
  const std::string lines =
      "NS180E 90/0 N\nNS0E 0/0 R\nEW90N 0/90 N\nN90EV 90/0 D\nN0W90E 180/90 S\nH AS90W R\n"
      "NS60E 3E38/60 N\nNS60E -3E38/-89.999 R\nNS60E 1E-45/1E-45 D\nNS60E 359.9999/0.004 S\n"
      "NS60E 90/60.004 N\nNS60E 0x10/60 N\nNS60E NaN/60 N\nNS60E INF/60 N\nNS60E 1E39/60 N\n"
      "EW45S R90E N\nEW45S R0W D\nEW45S P45S N\nEW45S AN180E R\nNS60E 270/-30 N\n";
  for (const bool project : {true, false}) {
    SCOPED_TRACE(project ? "projected" : "as measured");
    const TemporaryFolder folder;
    Options options;
    options.projectStriae = project;
    FaultDocument document;
    ASSERT_TRUE(document.Load(folder.Write("extreme.txt", lines), options).Loaded());
    std::string error;
    const auto bytes = [&](std::string_view key) {
      return ExportDocument(*ExportFormatNamed(key), document, "extreme", error)->bytes;
    };
    std::vector<ReadFault> all = testing::ReadCsv(bytes("csv"));
    EXPECT_EQ(all.size(), 20u);
    for (auto read : {testing::ReadTectonicsFp(bytes("fpl"), "extreme"), testing::ReadSg2ps(bytes("rgf"), "extreme"),
                      testing::ReadSatsi(bytes("sat")), testing::ReadMichael(bytes("slk")),
                      testing::ReadStrikeDipRake(bytes("sdr"))})
      all.insert(all.end(), read.begin(), read.end());
    for (const ReadFault& fault : all) {
      for (const auto& azimuth : {fault.dipDirection, fault.trend}) EXPECT_LT(azimuth.value_or(0), 360);
      for (const auto& angle : {fault.dip, fault.plunge}) EXPECT_LE(angle.value_or(0), 90);
      for (const auto& angle : {fault.dipDirection, fault.trend, fault.dip, fault.plunge})
        EXPECT_GE(angle.value_or(0), 0);
      EXPECT_GT(fault.rake.value_or(0), -180);
      EXPECT_LE(fault.rake.value_or(0), 180);
    }
  }
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// A plane of dip 0 written with a dip direction keeps it: the exports read
// back by the formats' rules give, for each sense, the rake of the plane of
// dip 0.1 beside it, whichever end of the striae is written. The striae
// 150/00 are at rake -150 (their other end at +30) in planes dipping east.
TEST(ExportFormats, RakesAreContinuousAsTheDipGoesToZero) {
  const std::pair<char, double> senses[] = {{'N', -150}, {'R', 30}, {'D', -150}, {'S', 30}};
  std::string lines;
  for (const auto& [sense, rake] : senses)
    for (const char* plane : {"NS0E", "NS0.1E"})
      for (const char* striae : {"150/0", "330/0"}) lines += std::string(plane) + " " + striae + " " + sense + "\n";
  const TemporaryFolder folder;
  FaultDocument document;
  ASSERT_TRUE(document.Load(folder.Write("flat.txt", lines), Options{}).Loaded());
  std::string error;
  const auto bytes = [&](std::string_view key) {
    return ExportDocument(*ExportFormatNamed(key), document, "flat", error)->bytes;
  };
  const std::pair<const char*, std::vector<ReadFault>> read[] = {
      {"csv", testing::ReadCsv(bytes("csv"))},        {"sat", testing::ReadSatsi(bytes("sat"))},
      {"slk", testing::ReadMichael(bytes("slk"))},    {"sdr", testing::ReadStrikeDipRake(bytes("sdr"))}};
  for (const auto& [key, faults] : read) {
    SCOPED_TRACE(key);
    ASSERT_EQ(faults.size(), 16u);  // every record, none left out
    for (std::size_t i = 0; i < faults.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "line " << i + 1);
      ASSERT_TRUE(faults[i].rake.has_value());
      EXPECT_NEAR(*faults[i].rake, senses[i / 4].second, Tolerance);
    }
  }
  const auto rows = testing::ParseCsv(bytes("csv"));
  for (std::size_t r = 1; r < rows.size(); ++r) EXPECT_NE(rows[r][16], "warning") << rows[r][2] << " " << rows[r][3];
}

// Every record that the fault formats leave out is named in the CSV by the
// problems that --check lists for it, and only by them.
TEST(ExportFormats, TheCsvNamesWhyARecordIsLeftOutAsTheProblemListDoes) {
  const std::string books[] = {
      ReadBytes(Fixture),
      "NS0E 0/0 N\nNS0E 90/0 D\nNS0E 30/0 S\nN30E0SE 30/0 R\nNS180E 0/0 N\nH AN30E D\nNS60E 0/0 R\n",
      MakeMixedInput(MaximumLines)};
  for (const std::string& book : books) {
    for (const bool project : {true, false}) {
      Options options;
      options.projectStriae = project;
      FaultDocument document;
      ASSERT_TRUE(document.LoadText(book, "book.txt", options).Loaded());
      int leftOut = 0;
      for (const ExportedFault& fault : ExportFaults(document, FaultDetail::WithAxesAndProblems)) {
        std::string listed;
        for (const Problem& problem : document.Problems().OnLine(fault.line))
          listed += (listed.empty() ? "" : "; ") + problem.message;
        EXPECT_EQ(fault.problems, listed) << "line " << fault.line;
        if (fault.Complete()) continue;
        ++leftOut;
        EXPECT_NE(fault.status, "ok") << "line " << fault.line;
        EXPECT_FALSE(listed.empty()) << "line " << fault.line << " is left out, but --check lists nothing for it";
      }
      EXPECT_GT(leftOut, 0);
    }
  }
}

}  // namespace
}  // namespace kelvane
