#pragma once
// Readers of the fault-plane notations: NS60E, EW30N, N30E60SE and the
// vertical N20EV. Each returns true when the token is a readable plane and
// then writes its dip direction and dip (degrees, single precision); after a
// false result the outputs carry no meaning, and `why`, when given, holds
// the reason. No reader raises an error.

#include <string_view>

#include "conversion/ReadFailure.h"

namespace kelvane {

// Any plane token as typed; upper-cases it and chooses the reader. The
// horizontal mark "H" is handled by the conversion pass, not here.
bool ReadFaultPlane(std::string_view token, float& dipDirection, float& dip, ReadFailure* why = nullptr);

// Upper-cased "NS" + dip (1 to 3 characters, 0 to 180) + E or W.
bool ReadStrikeNS(std::string_view token, float& dipDirection, float& dip, ReadFailure* why = nullptr);

// Upper-cased "EW" + dip (1 to 3 characters, 0 to 180) + N or S.
bool ReadStrikeEW(std::string_view token, float& dipDirection, float& dip, ReadFailure* why = nullptr);

// Upper-cased quadrant bearing of at most 10 characters: one unexamined
// character, strike (0 to 90), E or W, then dip (0 to 180) and side, or a
// final V for a vertical plane.
bool ReadStrikeQuadrant(std::string_view token, float& dipDirection, float& dip, ReadFailure* why = nullptr);

}  // namespace kelvane
