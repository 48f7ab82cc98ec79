#pragma once
// Where each piece of a line stands, by its role: what the source view
// colours. Taken from the splitter's own cut, so it always agrees with
// the records.

#include <cstddef>
#include <string_view>
#include <vector>

#include "records/SplitLines.h"

namespace kelvane {

enum class TokenRole { Plane, Striae, Sense, Remark, Comment };

struct TokenSpan {
  TokenRole role;
  std::size_t offset;  // 0-based byte offset in the line
  std::size_t length;  // bytes
};

// Byte offset of a piece of `cut` (a view into `line`) in the line.
inline std::size_t OffsetIn(std::string_view line, std::string_view piece) {
  return static_cast<std::size_t>(piece.data() - line.data());
}

// The spans of one line in line order; a comment line is one Comment span,
// a blank line has none, empty pieces are left out.
std::vector<TokenSpan> TokenSpans(std::string_view line);

}  // namespace kelvane
