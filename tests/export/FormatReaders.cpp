/*
 * Turns the bytes of each exchange format back into ReadFault values, so that a test can compare
 * them with what went in. A reader cuts the bytes into lines or CSV rows, splits these into fields
 * and converts the numbers through one strict two-decimal check. Layout errors are recorded as
 * GoogleTest failures without ending the reader, which skips a row it cannot index and returns the
 * rest. An empty optional or a zero sense letter marks what a format does not carry.
 */
#include "FormatReaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

namespace kelvane::testing {

namespace {

// Lines ending in `end`; the last line must end in it too.
std::vector<std::string> Lines(const std::string& bytes, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    // The search is for the whole line end, so with CR LF a lone CR or LF stays inside the line.
    const std::size_t stop = bytes.find(end, start);
    if (stop == std::string::npos) {
      ADD_FAILURE() << "the last line does not end in the format's line end";
      break;
    }
    lines.push_back(bytes.substr(start, stop - start));
    start = stop + end.size();
  }
  for (const std::string& line : lines) {
    // Cutting at LF alone would leave the CR of a CR LF pair as the last character of the line,
    // where it is reported.
    if (end == "\n") {
      EXPECT_EQ(line.find('\r'), std::string::npos) << "a CR in an LF file: " << line;
    }
  }
  return lines;
}

// std::getline drops an empty field after the last separator, so it is added back: "a,b," gives
// three fields, the last empty. Without this a row with an empty last column would fail the field
// counts. An empty line gives no fields.
std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

// A number with a full stop and exactly two decimals.
double Number(const std::string& text) {
  static const std::regex form(R"(-?\d+\.\d\d)");
  // The check does not stop the function: "12.5" is reported and still returned as 12.5, while
  // text without a leading number makes std::stod throw, which fails the test.
  EXPECT_TRUE(std::regex_match(text, form)) << "not a two-decimal number: '" << text << "'";
  return std::stod(text);
}

// An empty field means absent, which differs from a present "0.00".
std::optional<double> OptionalNumber(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<double>(Number(text));
}

void ExpectAscii(const std::string& bytes) {
  // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
  // the cast.
  for (const char c : bytes) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "a byte beyond ASCII";
}

// The blank-separated number columns of the stress-inversion inputs.
std::vector<double> Numbers(const std::string& line, std::size_t count) {
  // Two blanks in a row give an empty field, so the columns must be separated by exactly one.
  const std::vector<std::string> fields = Split(line, ' ');
  // A wrong count is only reported; callers test the size of the result again before indexing it.
  EXPECT_EQ(fields.size(), count) << line;
  std::vector<double> numbers;
  for (const std::string& field : fields) numbers.push_back(Number(field));
  return numbers;
}

void ExpectShortTitle(const std::vector<std::string>& lines) {
  // ASSERT leaves this helper only. The calling reader goes on, and its loop from the second line
  // then does nothing.
  ASSERT_FALSE(lines.empty());
  EXPECT_LT(lines.front().size(), 80u);
}

}  // namespace

// Walks the bytes once, with `quoted` telling whether commas and line ends are text or separators.
// The last row is always the one being filled: the bytes a,"b""c" and CR LF give one row holding a
// and b"c, then open an empty row that is dropped at the end.
std::vector<std::vector<std::string>> ParseCsv(const std::string& bytes) {
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one quote character, so this must be tested
      // before the closing quote; the extra step skips its second half.
      if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      EXPECT_TRUE(field.empty()) << "a quote inside an unquoted field";
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(std::move(field));
      // A moved-from string has no specified content, so it is cleared before the next field.
      field.clear();
    } else if (c == '\r') {
      EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "a CR without LF";
      rows.back().push_back(std::move(field));
      field.clear();
      rows.emplace_back();
      // Steps over the LF of the pair, which would otherwise be reported as an LF without CR.
      ++i;
    } else {
      EXPECT_NE(c, '\n') << "an LF without CR outside quotes";
      field += c;
    }
  }
  EXPECT_FALSE(quoted);
  // Only a final CR LF leaves an empty row and an empty field here; a last line without it leaves
  // text in one of them.
  EXPECT_TRUE(rows.back().empty() && field.empty()) << "the last row does not end in CR LF";
  rows.pop_back();
  return rows;
}

std::vector<ReadFault> ReadCsv(const std::string& bytes) {
  EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF") << "a byte-order mark";
  const auto rows = ParseCsv(bytes);
  std::vector<ReadFault> faults;
  if (rows.empty()) return faults;
  EXPECT_EQ(rows.front(),
            (std::vector<std::string>{"line", "record", "plane", "striae", "dip_direction", "dip", "strike", "trend",
                                      "plunge", "rake", "p_trend", "p_plunge", "t_trend", "t_plunge", "misfit",
                                      "sense", "status", "problems", "remark"}));
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const auto& f = rows[r];
    // The fields below are taken by fixed position, so a row of another width is reported and
    // skipped.
    if (f.size() != 19) {
      ADD_FAILURE() << "row " << r << " holds " << f.size() << " fields";
      continue;
    }
    ReadFault fault{std::stoi(f[0]),
                    OptionalNumber(f[4]),
                    OptionalNumber(f[5]),
                    OptionalNumber(f[7]),
                    OptionalNumber(f[8]),
                    OptionalNumber(f[9]),
                    f[15].size() == 1 ? f[15][0] : '\0',
                    f[18]};
    if (fault.dipDirection) {
      // The strike lies 90 degrees left of the dip direction, written as +270 to stay positive:
      // 120 gives 390, then 30. A missing strike becomes -1, which cannot equal the result for a
      // dip direction of 0 or more.
      EXPECT_EQ(OptionalNumber(f[6]).value_or(-1), std::fmod(*fault.dipDirection + 270.0, 360.0));  // the strike
    }
    faults.push_back(fault);
  }
  return faults;
}

std::vector<ReadFault> ReadTectonicsFp(const std::string& bytes, const std::string& locationName) {
  ExpectAscii(bytes);
  const auto lines = Lines(bytes, "\r\n");
  std::vector<ReadFault> faults;
  for (const std::string& line : lines) {
    if (line.starts_with(";")) {
      EXPECT_EQ(line, ";LocName=" + locationName);
      continue;
    }
    const std::vector<std::string> fields = Split(line, ',');
    if (fields.size() != 5 || fields[0].size() != 1) {
      ADD_FAILURE() << "not SQ,dipdir,dip,azimuth,plunge: " << line;
      continue;
    }
    const std::string senses = "RNDS";  // codes 1 to 4
    // Code '3' gives index 2, the letter D. A character below '1' wraps to a huge unsigned value,
    // so the one upper bound check catches both sides.
    const std::size_t code = static_cast<std::size_t>(fields[0][0] - '1');
    EXPECT_LT(code, senses.size()) << line;
    // The line is 0 because these rows carry no file line.
    faults.push_back({0,
                      Number(fields[1]),
                      Number(fields[2]),
                      Number(fields[3]),
                      Number(fields[4]),
                      std::nullopt,
                      code < senses.size() ? senses[code] : '\0',
                      {}});
  }
  return faults;
}

std::vector<ReadFault> ReadSg2ps(const std::string& bytes, const std::string& location) {
  ExpectAscii(bytes);
  const auto lines = Lines(bytes, "\r\n");
  std::vector<ReadFault> faults;
  if (lines.empty()) return faults;
  const std::vector<std::string> header = Split(lines.front(), '\t');
  // Finds a column by its header name, so the readers of the fields below do not depend on the
  // column order.
  const auto column = [&](const std::string& name) {
    const auto at = std::find(header.begin(), header.end(), name);
    EXPECT_NE(at, header.end()) << name;
    return static_cast<std::size_t>(at - header.begin());
  };
  const std::size_t id = column("DATA_ID"), place = column("LOCATION"), type = column("DATATYPE"),
                    dipDirection = column("DIP_DIR"), dip = column("DIP"), trend = column("L_DIP_DIR"),
                    plunge = column("L_DIP"), sense = column("SENSE"), comment = column("COMMENT");
  const std::vector<std::pair<std::string, char>> words = {
      {"NORMAL", 'N'}, {"REVERSE", 'R'}, {"DEXTRAL", 'D'}, {"SINISTRAL", 'S'}};
  std::vector<std::string> ids;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = Split(lines[i], '\t');
    // Equal widths let the positions found in the header index this row too.
    if (f.size() != header.size()) {
      ADD_FAILURE() << "a row of " << f.size() << " fields: " << lines[i];
      continue;
    }
    EXPECT_EQ(f[place], location);
    EXPECT_EQ(f[type], "STRIAE");
    // An id must not repeat within the file; the digits after its L are read below as the file
    // line, so L12 gives 12.
    EXPECT_TRUE(f[id].starts_with("L") && std::find(ids.begin(), ids.end(), f[id]) == ids.end()) << f[id];
    ids.push_back(f[id]);
    char letter = '\0';
    // The words match in capitals only; an unknown one leaves the letter at zero and is reported.
    for (const auto& [word, l] : words)
      if (f[sense] == word) letter = l;
    EXPECT_NE(letter, '\0') << f[sense];
    faults.push_back({std::stoi(f[id].substr(1)), Number(f[dipDirection]), Number(f[dip]), Number(f[trend]),
                      Number(f[plunge]), std::nullopt, letter, f[comment]});
  }
  return faults;
}

namespace {

// A title line shorter than 80 characters, then `prefix` and "dipdir dip rake" per line.
std::vector<ReadFault> ReadTitledRakeRows(const std::string& bytes, const std::string& prefix) {
  const auto lines = Lines(bytes, "\n");
  ExpectShortTitle(lines);
  std::vector<ReadFault> faults;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_TRUE(lines[i].starts_with(prefix)) << lines[i];
    const auto n = Numbers(lines[i].substr(prefix.size()), 3);
    // No sense letter is set, as the rake itself tells the sense of slip: -90 is purely normal.
    if (n.size() == 3) faults.push_back({0, n[0], n[1], std::nullopt, std::nullopt, n[2], '\0', {}});
  }
  return faults;
}

}  // namespace

// The two leading zeros are checked and cut off as a prefix, so that three numbers remain to be
// counted.
std::vector<ReadFault> ReadSatsi(const std::string& bytes) { return ReadTitledRakeRows(bytes, "0 0 "); }

std::vector<ReadFault> ReadMichael(const std::string& bytes) { return ReadTitledRakeRows(bytes, ""); }

std::vector<ReadFault> ReadStrikeDipRake(const std::string& bytes) {
  std::vector<ReadFault> faults;
  for (const std::string& line : Lines(bytes, "\n")) {
    // Lines starting with a percent sign are skipped wherever they stand, without a check of their
    // text.
    if (line.starts_with("%")) continue;
    const auto n = Numbers(line, 3);
    // The dip lies to the right of the strike.
    if (n.size() == 3) {
      // Strike 300 gives 390, which wraps to dip direction 30.
      const double dipDirection = std::fmod(n[0] + 90.0, 360.0);
      faults.push_back({0, dipDirection, n[1], std::nullopt, std::nullopt, n[2], '\0', {}});
    }
  }
  return faults;
}

}  // namespace kelvane::testing
