#pragma once
// Readers of the fault-plane notations: NS60E, EW30N, N30E60SE and the
// vertical N20EV, whose strike and dip may carry a decimal part (NS60.5E,
// N40.9E58.9SE). Each returns true when the token is a readable plane and
// then writes its dip direction and dip (degrees, single precision); after a
// false result the outputs carry no meaning, and `why`, when given, holds
// the reason. No reader raises an error.

#include <cstddef>
#include <string_view>

#include "conversion/ReadFailure.h"

namespace kelvane {

// Any plane token as typed; upper-cases it and chooses the reader. The
// horizontal mark "H" is handled by the conversion pass, not here.
bool ReadFaultPlane(std::string_view token, float& dipDirection, float& dip, ReadFailure* why = nullptr);

// Upper-cased "NS" + dip (1 to 3 characters, or up to 3 before a decimal
// point and digits after it; 0 to 180) + E or W.
bool ReadStrikeNS(std::string_view token, float& dipDirection, float& dip, ReadFailure* why = nullptr);

// Upper-cased "EW" + dip (as for NS, 0 to 180) + N or S.
bool ReadStrikeEW(std::string_view token, float& dipDirection, float& dip, ReadFailure* why = nullptr);

// Upper-cased quadrant bearing of at most 10 characters besides decimal
// places: one unexamined character, strike (0 to 90), E or W, then dip (0
// to 180) and side, or a final V for a vertical plane.
bool ReadStrikeQuadrant(std::string_view token, float& dipDirection, float& dip, ReadFailure* why = nullptr);

inline constexpr std::size_t MaximumQuadrantLength = 10;

// Where the parts of an upper-cased quadrant token stand. The strike and
// the dip take one character where a letter follows it, else two, as whole
// numbers always did; a decimal part running on past them (a point and
// digits) is theirs too.
struct QuadrantParts {
  std::string_view strike;  // from character 2
  std::size_t letterAt = 0;  // 1-based position of the strike letter
  char letter = '\0';        // '\0' past the end
  std::string_view rest;    // after the strike letter
  std::string_view dip;     // the start of `rest`
  std::string_view side;    // the rest of `rest`
  std::size_t decimalPlaces = 0;  // characters the decimal parts add beyond the whole-number grammar
};
QuadrantParts SplitQuadrant(std::string_view token);

}  // namespace kelvane
