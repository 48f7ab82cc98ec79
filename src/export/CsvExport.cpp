// CSV (RFC 4180): comma-separated, UTF-8 without a byte-order mark, CR LF,
// a header row, every record; a field is quoted only where it holds a comma,
// a quote or a line break, and its quotes are doubled.

#include <array>
#include <span>

#include "export/ExportColumns.h"
#include "export/ExportText.h"
#include "export/ExportWriters.h"
#include "records/Utf8.h"

namespace kelvane {

namespace {

// What a byte asks of a field: quotes around it (a comma or a line break),
// its quotes doubled, a check that the bytes are UTF-8 (beyond ASCII).
enum ByteNeeds : unsigned char { Nothing = 0, Quotes = 1, Doubling = 2, Check = 4 };
constexpr std::array<unsigned char, 256> NeedsOfBytes = [] {
  std::array<unsigned char, 256> needs{};
  needs[','] = needs['\r'] = needs['\n'] = Quotes;
  needs['"'] = Quotes | Doubling;
  for (int byte = 0x80; byte < 256; ++byte) needs[static_cast<std::size_t>(byte)] = Check;
  return needs;
}();

// Appends the bytes as one field: valid UTF-8, quoted where they hold a
// comma, a quote or a line break.
void AppendField(std::string& out, std::string_view bytes) {
  unsigned char needs = Nothing;
  for (const char c : bytes) needs |= NeedsOfBytes[static_cast<unsigned char>(c)];
  const std::string converted = needs & Check && !IsValidUtf8(bytes) ? Utf8Text(bytes) : std::string();
  std::string_view text = converted.empty() ? bytes : converted;
  if (!(needs & Quotes)) {
    out += text;
    return;
  }
  out += '"';
  if (needs & Doubling) {
    for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos; text.remove_prefix(quote + 1)) {
      out += text.substr(0, quote + 1);
      out += '"';
    }
  }
  out += text;
  out += '"';
}

// A generous guess of the file's size, so that it is made in one piece: the
// texts, and 24 bytes for each column (a number takes at most 11).
std::size_t Estimate(std::span<const ExportedFault> faults, std::size_t columns) {
  std::size_t bytes = 256;
  for (const ExportedFault& fault : faults)
    bytes += fault.planeText.size() + fault.striaeText.size() + fault.senseText.size() + fault.remark.size() +
             fault.problems.size() + 24 * columns;
  return bytes;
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
  out.reserve(Estimate(source.faults, columns.size()));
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
