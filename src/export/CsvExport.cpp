// CSV (RFC 4180): comma-separated, UTF-8 without a byte-order mark, CR LF,
// a header row, every record; a field is quoted only where it holds a comma,
// a quote or a line break, and its quotes are doubled.

#include "export/ExportColumns.h"
#include "export/ExportText.h"
#include "export/ExportWriters.h"
#include "records/Utf8.h"

namespace kelvane {

namespace {

void AppendField(std::string& out, std::string_view bytes) {
  const std::string converted = IsValidUtf8(bytes) ? std::string() : Utf8Text(bytes);
  const std::string_view text = converted.empty() ? bytes : converted;
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendCell(std::string& out, const ExportCell& cell) {
  switch (cell.kind) {
    case ExportCell::Kind::Empty:
      break;
    case ExportCell::Kind::Integer:
      AppendInteger(out, cell.number);
      break;
    case ExportCell::Kind::Decimal:
      AppendDecimal(out, cell.number);
      break;
    case ExportCell::Kind::Text:
      AppendField(out, cell.text);
      break;
  }
}

}  // namespace

std::optional<std::string> WriteCsv(const ExportSource& source, std::string&) {
  const auto columns = ExportColumns(source.states);
  std::string out;
  out.reserve(100 * (source.faults.size() + 1));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i) out += ',';
    out += columns[i].header;
  }
  out += "\r\n";
  for (const ExportedFault& fault : source.faults) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i) out += ',';
      AppendCell(out, columns[i].cell(fault));
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace kelvane
