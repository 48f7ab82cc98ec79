// SG2PS (.rgf): a TAB-separated header of reserved names in any order and
// letter case, then one row per datum. Blank LOCATION, LOC_X, LOC_Y,
// FORMATION and DATATYPE cells take the row above's value; only STRIAE rows
// are faults (the others are named and kept as remarks). The striae are a
// trend and plunge, or a pitch with a compass letter in L_DIP. A settings
// file of the same base name (.set) that holds "DATARULE: R" makes DIP_DIR
// the strike with the dip to its right.

#include <algorithm>
#include <array>

#include "conversion/Letters.h"
#include "document/FaultDocument.h"
#include "files/FileReading.h"
#include "import/ForeignLayouts.h"
#include "import/ForeignRows.h"
#include "import/SenseWords.h"
#include "import/SlipFromRake.h"
#include "records/TextLines.h"

namespace kelvane {

namespace {

enum Column { DataId, Location, LocX, LocY, Formation, DataType, DipDir, Dip, LDipDir, LDip, Sense, Comment, Known };
constexpr std::array<std::string_view, Known> Names = {"DATA_ID",   "LOCATION", "LOC_X",   "LOC_Y",
                                                       "FORMATION", "DATATYPE", "DIP_DIR", "DIP",
                                                       "L_DIP_DIR", "L_DIP",    "SENSE",   "COMMENT"};
// The cells a blank takes from the row above.
constexpr Column Inherited[] = {Location, LocX, LocY, Formation, DataType};

// The settings file beside `path`: its base name with the extension .set.
std::string SettingsPath(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (extension ? path.substr(0, dot) : path) + ".set";
}

// Whether the settings file beside `path` says DATARULE: R.
bool StrikeRule(const std::string& path) {
  if (path.empty()) return false;
  const InputText settings = ReadTextFile(SettingsPath(path), 1000);
  if (settings.outcome != InputText::Outcome::Read) return false;
  for (const std::string& line : SplitIntoLines(settings.text)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || UpperCase(Trim(std::string_view(line).substr(0, colon))) != "DATARULE") continue;
    const std::string_view value = Trim(std::string_view(line).substr(colon + 1));
    return !value.empty() && (value.front() == 'R' || value.front() == 'r');
  }
  return false;
}

}  // namespace

ImportResult ReadSg2ps(std::string_view bytes, const ImportContext& context) {
  ImportResult result;
  const auto lines = ForeignLines(bytes, result.message);
  if (!lines) return {ImportResult::Kind::TooManyLines, {}, result.message, {}};
  FieldBookWriter out(context.decimalSeparator);
  std::size_t first = 0;
  while (first < lines->size() && Trim((*lines)[first]).empty()) ++first;
  if (first == lines->size()) {
    result.book = out.Finish();
    return result;
  }
  // The header: each reserved name's column, and the names of the others.
  const std::vector<ForeignField> header = FieldsAt((*lines)[first], '\t');
  std::array<int, Known> at;
  at.fill(-1);
  for (std::size_t c = 0; c < header.size(); ++c) {
    const std::string name = UpperCase(Trim(header[c].text));
    const auto known = std::find(Names.begin(), Names.end(), name);
    if (known != Names.end() && at[static_cast<std::size_t>(known - Names.begin())] < 0)
      at[static_cast<std::size_t>(known - Names.begin())] = static_cast<int>(c);
  }
  if (at[DipDir] < 0 || at[Dip] < 0 || at[LDipDir] < 0 || at[LDip] < 0 || at[Sense] < 0)
    return {ImportResult::Kind::CannotRead, {},
            "its header does not name the columns DIP_DIR, DIP, L_DIP_DIR, L_DIP and SENSE of an SG2PS file", {}};
  out.Keep(static_cast<int>(first) + 1, (*lines)[first]);
  const bool strikeRule = StrikeRule(context.path);
  if (strikeRule)
    out.Note("DATARULE R in " + FileNameOf(SettingsPath(context.path)) +
             ": DIP_DIR is the strike with the dip to its right");
  std::array<std::string, Known> above;  // the inherited cells of the row above
  for (std::size_t i = first + 1; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    const int number = static_cast<int>(i) + 1;
    if (Trim(line).empty()) continue;
    const std::vector<ForeignField> fields = FieldsAt(line, '\t');
    static const ForeignField none;
    auto cell = [&](Column column) -> const ForeignField& {
      const int c = at[column];
      return c >= 0 && static_cast<std::size_t>(c) < fields.size() ? fields[static_cast<std::size_t>(c)] : none;
    };
    for (const Column column : Inherited) {
      const std::string_view value = Trim(cell(column).text);
      if (!value.empty()) above[column] = value;
    }
    const std::string dataType = UpperCase(above[DataType]);
    if (at[DataType] >= 0 && dataType != "STRIAE") {
      const ForeignField type = cell(DataType);
      out.Refuse(number, line,
                 FieldProblem(ImportCode::NotAFault,
                              "DATATYPE " + (dataType.empty() ? std::string("(none)") : dataType) +
                                  " is not fault-slip data (STRIAE); the row is kept as a remark",
                              type.column ? type : fields.front(), 1, Severity::Note));
      continue;
    }
    RowProblem problem;
    auto plane = ReadAngleField(cell(DipDir), {strikeRule ? "strike (DIP_DIR)" : "dip direction (DIP_DIR)", 0, 360},
                                false, problem);
    const auto dip = plane ? ReadAngleField(cell(Dip), {"dip (DIP)", 0, 90}, false, problem) : std::nullopt;
    if (plane && strikeRule) {
      *plane = Sum(*plane, WholeNumber(90));
      if (Compare(*plane, WholeNumber(360)) >= 0) *plane = Difference(*plane, WholeNumber(360));
    }
    // The striae: trend and plunge, or a pitch with a compass letter.
    std::optional<ForeignNumber> trend, plunge;
    ImportedFault computed;
    const ForeignField lineDip = cell(LDip);
    const auto compass = CompassAzimuth(UpperCase(Trim(lineDip.text)));
    if (dip && compass) {
      if (const auto pitch = ReadAngleField(cell(LDipDir), {"pitch (L_DIP_DIR)", 0, 90}, false, problem)) {
        if (const auto line = LineOfPitch(plane->Value(), dip->Value(), pitch->Value(), *compass)) {
          RoundedLine(*line, computed);
          trend = computed.trend;
          plunge = computed.plunge;
        } else {
          problem = FieldProblem(ImportCode::Pitch,
                                 "compass letter " + std::string(Trim(lineDip.text)) +
                                     " lies across the strike: it names no end to measure the pitch from",
                                 lineDip);
        }
      }
    } else if (dip) {
      trend = ReadAngleField(cell(LDipDir), {"trend (L_DIP_DIR)", 0, 360}, false, problem);
      plunge = trend ? ReadAngleField(lineDip, {"plunge (L_DIP)", 0, 90}, false, problem) : std::nullopt;
    }
    const ForeignField senseCell = cell(Sense);
    const auto sense = plunge ? SenseOfWord(Trim(senseCell.text)) : std::nullopt;
    if (plunge && (!sense || *sense == '?'))
      problem = FieldProblem(sense ? ImportCode::SenseUnknown : ImportCode::Sense,
                             SenseProblem(Trim(senseCell.text), sense.has_value()), senseCell, 1,
                             sense ? Severity::Warning : Severity::Error);
    if (!sense || *sense == '?') {
      out.Refuse(number, line, problem);
      continue;
    }
    // The rest: the comment, then the other named cells.
    std::string remark(Trim(cell(Comment).text));
    for (std::size_t c = 0; c < fields.size(); ++c) {
      const auto known = std::find(at.begin(), at.end(), static_cast<int>(c));
      const Column column = static_cast<Column>(known - at.begin());
      if (column == DataType || column == DipDir || column == Dip || column == LDipDir || column == LDip ||
          column == Sense || column == Comment)
        continue;
      const bool inherited = std::find(std::begin(Inherited), std::end(Inherited), column) != std::end(Inherited);
      const std::string value = inherited ? above[column] : std::string(Trim(fields[c].text));
      if (value.empty() || c >= header.size()) continue;
      remark += (remark.empty() ? "" : "; ") + std::string(Trim(header[c].text)) + "=" + value;
    }
    ForeignLine places;
    places.plane = cell(DipDir).Place();
    places.striae = cell(LDipDir).Place();
    places.sense = senseCell.Place();
    places.remark = cell(Comment).Place();
    places.row = {1, static_cast<int>(line.size())};
    out.Record(number, {*plane, *dip, *trend, *plunge, *sense}, remark, places);
  }
  result.book = out.Finish();
  return result;
}

}  // namespace kelvane
