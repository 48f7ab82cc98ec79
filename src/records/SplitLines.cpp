#include "records/SplitLines.h"

#include "records/TextLines.h"

namespace kelvane {

namespace {

// Cuts `text` at its first space: the piece before it and the rest from the
// space on, both trimmed. Without a space the first piece is empty.
void CutAtFirstSpace(std::string_view text, std::string_view& first, std::string_view& rest) {
  const std::size_t space = text.find(' ');
  if (space == std::string_view::npos) {
    first = {};
    rest = Trim(text);
  } else {
    first = Trim(text.substr(0, space));
    rest = Trim(text.substr(space));
  }
}

}  // namespace

LineCut CutLine(std::string_view line) {
  LineCut cut;
  line = Trim(line);
  if (line.empty() || line.front() == '#') return cut;
  cut.isRecord = true;
  const std::size_t hash = line.find('#');
  std::string_view rest;
  CutAtFirstSpace(line.substr(0, hash), cut.plane, rest);
  CutAtFirstSpace(rest, cut.striae, cut.sense);
  if (hash != std::string_view::npos) cut.remark = line.substr(hash);
  return cut;
}

int SplitLines(const std::vector<std::string>& lines, RecordTable& records) {
  records.assign(lines.size() + 1, Tdata{});
  int count = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LineCut cut = CutLine(lines[i]);
    if (!cut.isRecord) continue;
    ++count;
    Tdata& record = records[static_cast<std::size_t>(count)];
    record.PlaneText = cut.plane;
    record.StriaeText = cut.striae;
    record.Sense = cut.sense;
    record.Remark = cut.remark;
    record.LineIndex = static_cast<int>(i);
  }
  return count;
}

}  // namespace kelvane
