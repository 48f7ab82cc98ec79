/*
 * Reports where the pieces that CutLine finds stand in a line, leaving out empty ones.
 */
#include "records/TokenSpans.h"

#include "records/TextLines.h"

namespace kelvane {

std::vector<TokenSpan> TokenSpans(std::string_view line) {
  std::vector<TokenSpan> spans;
  const LineCut cut = CutLine(line);
  if (!cut.isRecord) {
    // CutLine refuses blank and comment lines alike; what remains after trimming tells them apart.
    const std::string_view comment = Trim(line);
    if (!comment.empty()) spans.push_back({TokenRole::Comment, OffsetIn(line, comment), comment.size()});
    return spans;
  }
  // The pieces must stay views into this line, because OffsetIn subtracts their addresses.
  const std::pair<TokenRole, std::string_view> pieces[] = {
      {TokenRole::Plane, cut.plane}, {TokenRole::Striae, cut.striae}, {TokenRole::Sense, cut.sense},
      {TokenRole::Remark, cut.remark}};
  for (const auto& [role, piece] : pieces)
    if (!piece.empty()) spans.push_back({role, OffsetIn(line, piece), piece.size()});
  return spans;
}

}  // namespace kelvane
