/*
 * Moves the problems found in an imported field book to the columns of the file it came from. Each
 * problem's line is first compared with the text the import wrote; if they match, the line is cut
 * again and the token under the problem's column gives the place. The import's own problems are
 * appended at the end, out of line order, so the caller has to sort.
 */
#include "document/ForeignOrigin.h"

#include "records/SplitLines.h"
#include "records/TokenSpans.h"

namespace kelvane {

namespace {

// The origin of line `number` (1-based) while the line still holds the import's text.
const ForeignLine* Unchanged(const std::vector<std::string>& lines, const ForeignOrigin& origin, int number) {
  const auto index = static_cast<std::size_t>(number - 1);
  if (number < 1 || index >= lines.size() || index >= origin.lines.size()) return nullptr;
  return lines[index] == origin.Text(origin.lines[index]) ? &origin.lines[index] : nullptr;
}

// The field whose token holds the 0-based byte `offset` of the line.
ForeignPlace PlaceOf(const ForeignLine& from, std::string_view line, std::size_t offset) {
  const LineCut cut = CutLine(line);
  const std::pair<std::string_view, ForeignPlace> pieces[] = {
      {cut.plane, from.plane}, {cut.striae, from.striae}, {cut.sense, from.sense}, {cut.remark, from.remark}};
  for (const auto& [piece, place] : pieces) {
    const std::size_t start = piece.empty() ? 0 : OffsetIn(line, piece);
    // A token at offset 0 of 6 bytes owns offsets 0 to 5; offset 6 falls through to the whole row,
    // as does a token without a place.
    if (!piece.empty() && place.column > 0 && offset >= start && offset < start + piece.size()) return place;
  }
  return from.row;
}

}  // namespace

void PlaceInForeignFile(std::vector<Problem>& problems, const std::vector<std::string>& lines,
                        const ForeignOrigin& origin) {
  for (Problem& problem : problems) {
    const ForeignLine* from = Unchanged(lines, origin, problem.line);
    if (!from) continue;
    const ForeignPlace place =
        PlaceOf(*from, lines[static_cast<std::size_t>(problem.line - 1)], static_cast<std::size_t>(problem.column - 1));
    // Saved before the overwrite below, which would lose the field book's own position.
    problem.textColumn = problem.column;
    problem.textLength = problem.length;
    problem.column = place.column;
    problem.length = place.length;
  }
  // A separate pass, so that lines without a found problem still give theirs, once each.
  for (std::size_t i = 0; i < origin.lines.size(); ++i)
    if (Unchanged(lines, origin, static_cast<int>(i) + 1))
      problems.insert(problems.end(), origin.lines[i].problems.begin(), origin.lines[i].problems.end());
}

}  // namespace kelvane
