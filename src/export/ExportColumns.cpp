/*
 * Describes the tables' columns as pairs of a header and a function that picks one cell out of an
 * exported fault. A writer takes the list from ExportColumns, writes the headers, then calls the
 * cell functions in the same order for each fault, so headers and values cannot drift apart. Text
 * cells are views into the fault, which must therefore outlive them.
 */
#include "export/ExportColumns.h"

#include <optional>
#include <vector>

namespace kelvane {

namespace {

ExportCell Integer(int value) { return {ExportCell::Kind::Integer, static_cast<double>(value), {}}; }
// An absent value becomes an Empty cell rather than 0, which would read as a measured angle.
ExportCell Decimal(std::optional<double> value) {
  return value ? ExportCell{ExportCell::Kind::Decimal, *value, {}} : ExportCell{};
}
ExportCell Text(std::string_view bytes) { return {ExportCell::Kind::Text, 0, bytes}; }

// The member pointer chooses the angle, so one function serves dip direction, dip and strike; with
// no plane, Decimal turns the nullopt into an Empty cell.
std::optional<double> PlaneAngle(const ExportedFault& fault, double ExportedPlane::*angle) {
  return fault.plane ? std::optional<double>((*fault.plane).*angle) : std::nullopt;
}
std::optional<double> LineAngle(const std::optional<ExportedLine>& line, double ExportedLine::*angle) {
  return line ? std::optional<double>((*line).*angle) : std::nullopt;
}

// A sense the pass does not accept is written as typed, so that the row shows what to mend.
std::string_view SenseText(const ExportedFault& fault) {
  // The one-character view points at the sense inside `fault` itself, so a temporary fault would
  // leave it dangling.
  return fault.sense ? std::string_view(&fault.sense, 1) : fault.senseText;
}

// The row order is the column order in the output. The lambdas capture nothing, which lets them
// convert to the plain function pointer in ExportColumn.
const ExportColumn Columns[] = {
    {"line", [](const ExportedFault& f) { return Integer(f.line); }},
    {"record", [](const ExportedFault& f) { return Integer(f.record); }},
    {"plane", [](const ExportedFault& f) { return Text(f.planeText); }},
    {"striae", [](const ExportedFault& f) { return Text(f.striaeText); }},
    {"dip_direction", [](const ExportedFault& f) { return Decimal(PlaneAngle(f, &ExportedPlane::dipDirection)); }},
    {"dip", [](const ExportedFault& f) { return Decimal(PlaneAngle(f, &ExportedPlane::dip)); }},
    {"strike", [](const ExportedFault& f) { return Decimal(PlaneAngle(f, &ExportedPlane::strike)); }},
    {"trend", [](const ExportedFault& f) { return Decimal(LineAngle(f.striae, &ExportedLine::trend)); }},
    {"plunge", [](const ExportedFault& f) { return Decimal(LineAngle(f.striae, &ExportedLine::plunge)); }},
    {"rake", [](const ExportedFault& f) { return Decimal(f.rake); }},
    {"p_trend", [](const ExportedFault& f) { return Decimal(LineAngle(f.pAxis, &ExportedLine::trend)); }},
    {"p_plunge", [](const ExportedFault& f) { return Decimal(LineAngle(f.pAxis, &ExportedLine::plunge)); }},
    {"t_trend", [](const ExportedFault& f) { return Decimal(LineAngle(f.tAxis, &ExportedLine::trend)); }},
    {"t_plunge", [](const ExportedFault& f) { return Decimal(LineAngle(f.tAxis, &ExportedLine::plunge)); }},
    {"state", [](const ExportedFault& f) { return f.state ? Integer(*f.state) : ExportCell{}; }},
    {"misfit", [](const ExportedFault& f) { return Decimal(f.misfit); }},
    {"sense", [](const ExportedFault& f) { return Text(SenseText(f)); }},
    {"status", [](const ExportedFault& f) { return Text(f.status); }},
    {"problems", [](const ExportedFault& f) { return Text(f.problems); }},
    {"remark", [](const ExportedFault& f) { return Text(f.remark); }},
};

}  // namespace

std::vector<ExportColumn> WithoutState() {
  std::vector<ExportColumn> columns;
  // The column is found by its header, so renaming "state" in the table without changing it here
  // would leave it in the plain list.
  for (const ExportColumn& c : Columns)
    if (c.header != "state") columns.push_back(c);
  return columns;
}

std::span<const ExportColumn> ExportColumns(bool state) {
  // Built on the first call and kept until the program ends, so the returned span stays valid.
  static const std::vector<ExportColumn> plain = WithoutState();
  if (state) return Columns;
  return plain;
}

}  // namespace kelvane
