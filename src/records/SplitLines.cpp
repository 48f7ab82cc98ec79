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

int SplitLines(const std::vector<std::string>& lines, RecordTable& records) {
  records.assign(lines.size() + 1, Tdata{});
  int count = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = Trim(lines[i]);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t hash = line.find('#');
    const std::string_view data = line.substr(0, hash);
    std::string_view plane, striae, sense, rest;
    CutAtFirstSpace(data, plane, rest);
    CutAtFirstSpace(rest, striae, sense);

    ++count;
    Tdata& record = records[static_cast<std::size_t>(count)];
    record.PlaneText = plane;
    record.StriaeText = striae;
    record.Sense = sense;
    if (hash != std::string_view::npos) record.Remark = line.substr(hash);
    record.LineIndex = static_cast<int>(i);
  }
  return count;
}

}  // namespace kelvane
