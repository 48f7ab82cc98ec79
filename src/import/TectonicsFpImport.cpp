// TectonicsFP fault planes (.fpl): "SQ,dipdir,dip,azimuth,plunge" per line,
// an optional sixth field of free comment; ';' lines carry the site
// (;LocName=...), blank lines are no records. SQ is the sense alone (1
// reverse, 2 normal, 3 dextral, 4 sinistral, 0 or 5 unknown) or the sense
// and a quality digit 1 to 4. The separator is the user's choice in
// TectonicsFP: a comma, a semicolon, a TAB or blanks, found on the first row.

#include "import/ForeignLayouts.h"
#include "import/ForeignRows.h"
#include "records/TextLines.h"

namespace kelvane {

namespace {

char SeparatorOf(std::string_view row) {
  for (const char separator : {',', ';', '\t'})
    if (row.find(separator) != std::string_view::npos) return separator;
  return ' ';
}

std::string_view SeparatorName(char separator) {
  switch (separator) {
    case ',': return "commas";
    case ';': return "semicolons";
    case '\t': return "TABs";
  }
  return "blanks";
}

// The sense and the quality of an SQ field; nothing with `problem` set.
std::optional<char> ReadSq(const ForeignField& field, int& quality, RowProblem& problem) {
  const std::string_view sq = Trim(field.text);
  const bool digits = !sq.empty() && sq.size() <= 2 && sq.find_first_not_of("0123456789") == std::string_view::npos;
  quality = digits && sq.size() == 2 ? sq[1] - '0' : 0;
  const char sense = digits ? " RNDS "[sq[0] - '0' < 6 ? sq[0] - '0' : 0] : 0;
  if (!digits || sq[0] > '5' || (sq.size() == 2 && (quality < 1 || quality > 4))) {
    problem = FieldProblem(ImportCode::Sense,
                           "SQ '" + std::string(sq) + "' is not a sense code: 1 reverse, 2 normal, 3 dextral, "
                           "4 sinistral, 0 or 5 unknown, then an optional quality digit 1 to 4",
                           field);
    return std::nullopt;
  }
  if (sense == ' ') {
    problem = FieldProblem(ImportCode::SenseUnknown, "SQ " + std::string(sq) + " says the sense of slip is unknown",
                           field, 1, Severity::Warning);
    return std::nullopt;
  }
  return sense;
}

}  // namespace

ImportResult ReadTectonicsFp(std::string_view bytes, const ImportContext& context) {
  ImportResult result;
  const auto lines = ForeignLines(bytes, result.message);
  if (!lines) return {ImportResult::Kind::TooManyLines, {}, result.message, {}};
  FieldBookWriter out(context.decimalSeparator);
  char separator = 0;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    const int number = static_cast<int>(i) + 1;
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) continue;
    if (trimmed.front() == ';') {
      out.Keep(number, line);
      continue;
    }
    if (!separator) {
      separator = SeparatorOf(line);
      out.Note("fields separated by " + std::string(SeparatorName(separator)));
    }
    const std::vector<ForeignField> fields = separator == ' ' ? FieldsAtBlanks(line) : FieldsAt(line, separator);
    if (fields.size() < 5) {
      out.Refuse(number, line,
                 {Severity::Error, ImportCode::TooFewFields,
                  "the row holds " + std::to_string(fields.size()) +
                      (fields.size() == 1 ? " field" : " fields") +
                      "; a fault plane needs SQ, dip direction, dip, azimuth and plunge",
                  {1, static_cast<int>(line.size())}, {1, static_cast<int>(line.size())}});
      continue;
    }
    RowProblem problem, senseProblem;
    int quality = 0;
    const auto sense = ReadSq(fields[0], quality, senseProblem);
    ImportedFault fault;
    const auto dd = ReadAngleField(fields[1], {"dip direction", 0, 360}, false, problem);
    const auto dip = dd ? ReadAngleField(fields[2], {"dip", 0, 90}, false, problem) : std::nullopt;
    const auto trend = dip ? ReadAngleField(fields[3], {"azimuth", 0, 360}, false, problem) : std::nullopt;
    const auto plunge = trend ? ReadAngleField(fields[4], {"plunge", 0, 90}, false, problem) : std::nullopt;
    // The first problem in the row: a bad SQ before the angles, an unknown sense after them.
    if (!sense && senseProblem.severity == Severity::Error) problem = senseProblem;
    if (!plunge || !sense) {
      out.Refuse(number, line, plunge ? senseProblem : problem);
      continue;
    }
    fault = {*dd, *dip, *trend, *plunge, *sense};
    std::string remark = quality ? "quality " + std::to_string(quality) : std::string();
    const std::string_view comment = Trim(RestFrom(line, fields, 5));
    if (!comment.empty()) remark += (remark.empty() ? "" : "; ") + std::string(comment);
    ForeignLine places;
    places.plane = fields[1].Place();
    places.striae = fields[3].Place();
    places.sense = fields[0].Place();
    if (fields.size() > 5) places.remark = {fields[5].column, static_cast<int>(line.size()) - fields[5].column + 1};
    places.row = {1, static_cast<int>(line.size())};
    out.Record(number, fault, remark, places);
  }
  result.book = out.Finish();
  return result;
}

}  // namespace kelvane
