// The numeric fault-slip data file (.mvx): "dipdir dip trend plunge sense"
// per line, blank-separated, the sense N, R, D or S (or a word for one).
// Kelvane's own Save writes it with the user's decimal separator, so a
// decimal comma is read too: no field is ever separated by a comma here.
// Fields after the sense are kept in the remark.

#include "import/ForeignLayouts.h"
#include "import/ForeignRows.h"
#include "import/SenseWords.h"
#include "records/TextLines.h"

namespace kelvane {

ImportResult ReadFaultSlipData(std::string_view bytes, const ImportContext& context) {
  ImportResult result;
  const auto lines = ForeignLines(bytes, result.message);
  if (!lines) return {ImportResult::Kind::TooManyLines, {}, result.message, {}};
  FieldBookWriter out(context.decimalSeparator);
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    const int number = static_cast<int>(i) + 1;
    if (Trim(line).empty()) continue;
    const std::vector<ForeignField> fields = FieldsAtBlanks(line);
    const ForeignPlace row{1, static_cast<int>(line.size())};
    if (fields.size() < 5) {
      out.Refuse(number, line,
                 {Severity::Error, ImportCode::TooFewFields,
                  "the row holds " + std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
                      "; it needs 5: dipdir dip trend plunge sense",
                  row, row});
      continue;
    }
    RowProblem problem;
    const auto dd = ReadAngleField(fields[0], {"dip direction", 0, 360}, true, problem);
    const auto dip = dd ? ReadAngleField(fields[1], {"dip", 0, 90}, true, problem) : std::nullopt;
    const auto trend = dip ? ReadAngleField(fields[2], {"trend", 0, 360}, true, problem) : std::nullopt;
    const auto plunge = trend ? ReadAngleField(fields[3], {"plunge", 0, 90}, true, problem) : std::nullopt;
    const auto sense = plunge ? SenseOfWord(fields[4].text) : std::nullopt;
    if (plunge && (!sense || *sense == '?'))
      problem = FieldProblem(sense ? ImportCode::SenseUnknown : ImportCode::Sense,
                             SenseProblem(fields[4].text, sense.has_value()), fields[4], 1,
                             sense ? Severity::Warning : Severity::Error);
    if (!sense || *sense == '?') {
      out.Refuse(number, line, problem);
      continue;
    }
    ForeignLine places;
    places.plane = fields[0].Place();
    places.striae = fields[2].Place();
    places.sense = fields[4].Place();
    if (fields.size() > 5) places.remark = {fields[5].column, row.length - fields[5].column + 1};
    places.row = row;
    out.Record(number, {*dd, *dip, *trend, *plunge, *sense}, Trim(RestFrom(line, fields, 5)), places);
  }
  result.book = out.Finish();
  return result;
}

}  // namespace kelvane
