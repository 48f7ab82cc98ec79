// The stress inversions' inputs, which give each fault as a plane and a
// rake, blank-separated: SATSI (.sat: a title line, then "x y dipdir dip
// rake" in 2D or "x y z t dipdir dip rake" in 4D), Michael's linear
// inversion (.slk: a title line, then "dipdir dip rake") and strike/dip/rake
// lists (.sdr: '%' or '#' comment lines, then "strike dip rake" with the dip
// to the strike's right). The rake becomes striae and a sense (SlipOfRake).
// Fields after the three angles are kept in the remark.

#include <cmath>

#include "import/ForeignLayouts.h"
#include "import/ForeignRows.h"
#include "import/SlipFromRake.h"
#include "records/TextLines.h"

namespace kelvane {

namespace {

struct RakeList {
  bool title;     // the first line is a title
  bool comments;  // lines starting with '%' or '#' are comments
  bool strike;    // the plane is given by its strike, the dip on its right
  bool bins;      // SATSI: two or four bin numbers in front
};

ForeignNumber Reduced(ForeignNumber azimuth) {
  return Compare(azimuth, WholeNumber(360)) >= 0 ? Difference(azimuth, WholeNumber(360)) : azimuth;
}

ImportResult ReadRakeList(std::string_view bytes, const ImportContext& context, const RakeList& layout) {
  ImportResult result;
  const auto lines = ForeignLines(bytes, result.message);
  if (!lines) return {ImportResult::Kind::TooManyLines, {}, result.message, {}};
  FieldBookWriter out(context.decimalSeparator);
  std::size_t binCount = 0;  // SATSI: 2 or 4, from the first row
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    const int number = static_cast<int>(i) + 1;
    const std::string_view trimmed = Trim(line);
    if ((layout.title && i == 0) || (layout.comments && (trimmed.starts_with('%') || trimmed.starts_with('#')))) {
      out.Keep(number, line);
      continue;
    }
    if (trimmed.empty()) continue;
    const std::vector<ForeignField> fields = FieldsAtBlanks(line);
    const ForeignPlace row{1, static_cast<int>(line.size())};
    if (layout.bins && binCount == 0) {
      binCount = fields.size() == 7 ? 4 : 2;
      out.Note(binCount == 4 ? "SATSI 4D: x, y, z and t bins" : "SATSI 2D: x and y bins");
    }
    const std::size_t needed = binCount + 3;
    if (fields.size() < needed || (layout.bins && fields.size() > needed)) {
      const std::string what = layout.bins ? (binCount == 4 ? "x y z t dipdir dip rake" : "x y dipdir dip rake")
                                           : (layout.strike ? "strike dip rake" : "dipdir dip rake");
      out.Refuse(number, line,
                 {Severity::Error, fields.size() < needed ? ImportCode::TooFewFields : ImportCode::TooManyFields,
                  "the row holds " + std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
                      "; it needs " + std::to_string(needed) + ": " + what,
                  row, row});
      continue;
    }
    RowProblem problem;
    const ForeignField& azimuth = fields[binCount];
    auto plane = ReadAngleField(azimuth, {layout.strike ? "strike" : "dip direction", 0, 360}, false, problem);
    const auto dip = plane ? ReadAngleField(fields[binCount + 1], {"dip", 0, 90}, false, problem) : std::nullopt;
    const auto rake = dip ? ReadAngleField(fields[binCount + 2], {"rake", -180, 180}, false, problem) : std::nullopt;
    for (std::size_t bin = 0; rake && bin < binCount; ++bin)
      if (!ReadForeignNumber(fields[bin].text)) {
        problem = FieldProblem(ImportCode::NotANumber, "bin '" + fields[bin].text + "' is not a number", fields[bin]);
        plane.reset();
      }
    if (!plane || !dip || !rake) {
      out.Refuse(number, line, problem);
      continue;
    }
    if (layout.strike) *plane = Reduced(Sum(*plane, WholeNumber(90)));
    std::string remark;
    if (binCount > 0) {
      remark = "bin";
      for (std::size_t bin = 0; bin < binCount; ++bin) remark += " " + fields[bin].text;
    }
    const std::string_view extra = Trim(RestFrom(line, fields, needed));
    if (!extra.empty()) remark += (remark.empty() ? "" : "; ") + std::string(extra);
    ForeignLine places;
    places.plane = azimuth.Place();
    places.striae = places.sense = fields[binCount + 2].Place();
    if (fields.size() > needed) places.remark = {fields[needed].column, row.length - fields[needed].column + 1};
    places.row = row;
    out.Record(number, FaultOfRake(*plane, *dip, *rake), remark, places);
  }
  result.book = out.Finish();
  return result;
}

}  // namespace

ImportResult ReadSatsi(std::string_view bytes, const ImportContext& context) {
  return ReadRakeList(bytes, context, {true, false, false, true});
}

ImportResult ReadMichael(std::string_view bytes, const ImportContext& context) {
  return ReadRakeList(bytes, context, {true, false, false, false});
}

ImportResult ReadStrikeDipRake(std::string_view bytes, const ImportContext& context) {
  return ReadRakeList(bytes, context, {false, true, true, false});
}

}  // namespace kelvane
