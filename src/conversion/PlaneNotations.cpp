#include "conversion/PlaneNotations.h"

#include <algorithm>

#include "conversion/AngleArithmetic.h"
#include "conversion/AngleReading.h"
#include "conversion/Letters.h"
#include "conversion/Numeric.h"

namespace kelvane {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDigitOrPoint(char c) { return IsDigit(c) || c == '.'; }

// An NS or EW dip of at most three characters, or of at most three before
// a decimal point followed by digits only.
bool DipFitsAlongAxis(std::string_view dipText) {
  if (dipText.size() <= 3) return true;
  const std::size_t point = dipText.find('.');
  if (point == std::string_view::npos || point > 3) return false;
  const std::string_view decimals = dipText.substr(point + 1);
  return std::all_of(decimals.begin(), decimals.end(), IsDigit);
}

std::string CharText(char c) { return Quoted(std::string_view(&c, 1)); }

// The NS and EW forms: two letters, a dip of one to three characters, a side letter.
bool ReadStrikeAlongAxis(std::string_view token, char firstSide, float firstDirection, char secondSide,
                         float secondDirection, float& dipDirection, float& dip, ReadFailure* why) {
  const std::string sides = std::string(1, firstSide) + " or " + secondSide;
  const char side = CharAt(token, token.size());
  if (side == firstSide) {
    dipDirection = firstDirection;
  } else if (side == secondSide) {
    dipDirection = secondDirection;
  } else if (IsDigitOrPoint(side)) {
    return Refuse(why, ReadCode::PlaneSide, "the dip side " + sides + " is missing after the dip", token.size() - 1, 1);
  } else {
    return Refuse(why, ReadCode::PlaneSide, "side " + CharText(side) + " is not " + sides, token.size() - 1, 1);
  }
  const std::string_view dipText = Slice(token, 3, token.size() - 1);
  if (dipText.empty()) return Refuse(why, ReadCode::PlaneNotANumber, "the dip is missing");
  if (!DipFitsAlongAxis(dipText))
    return Refuse(why, ReadCode::PlaneDipTooLong,
                  "dip " + Quoted(dipText) + ": a plane written " + std::string(token.substr(0, 2)) +
                      " holds a dip of at most three characters before its decimal point",
                  2, dipText.size());
  if (!ReadAngle(dipText, dip, why, {true, "dip", 2})) return false;
  if (dip < 0) return Refuse(why, ReadCode::PlaneDipRange, "dip " + ValueText(dip) + " is below 0", 2, dipText.size());
  if (dip > 180)
    return Refuse(why, ReadCode::PlaneDipRange, "dip " + ValueText(dip) + " is above 180", 2, dipText.size());
  return true;
}

// Unreduced dip direction of an inclined quadrant plane, or false for a side
// that the strike letter does not allow.
bool QuadrantDipDirection(char strikeLetter, std::string_view side, float strike, long double& direction) {
  const bool east = strikeLetter == 'E';
  if (side == "S" || side == (east ? "SE" : "SW") || side == (east ? "E" : "W")) {
    direction = east ? strike + 90.0L : 270.0L - strike;
    return true;
  }
  if (side == "N" || side == (east ? "NW" : "NE") || side == (east ? "W" : "E")) {
    direction = east ? strike + 270.0L : 90.0L - strike;
    return true;
  }
  return false;
}

// Why a quadrant side was refused: a dip of three digits runs into the side,
// a second decimal point makes no number; otherwise the side is not one of
// those the strike letter allows.
bool RefuseQuadrantSide(ReadFailure* why, std::string_view dipText, std::string_view side, std::size_t dipOffset,
                        std::size_t sideOffset, char strikeLetter) {
  if (side.empty())
    return Refuse(why, ReadCode::PlaneSide, "the dip side is missing after the dip " + std::string(dipText));
  std::size_t digits = 0;
  while (digits < side.size() && IsDigitOrPoint(side[digits])) ++digits;
  if (digits > 0) {
    const std::string written = std::string(dipText) + std::string(side.substr(0, digits));
    if (written.find('.') != std::string::npos)
      return Refuse(why, ReadCode::PlaneNotANumber, "dip " + Quoted(written) + " is not a number", dipOffset,
                    written.size());
    // A dip written with three digits is over 90 unless it starts with a 0.
    if (written.front() != '0')
      return Refuse(why, ReadCode::PlaneDipTooLong, "dip " + written + " is more than 90", dipOffset, written.size());
    return Refuse(why, ReadCode::PlaneDipTooLong,
                  "dip " + written + ": a quadrant plane holds a dip of at most two digits before its decimal point",
                  dipOffset, written.size());
  }
  const std::string allowed = strikeLetter == 'E' ? "S, SE, E, N, NW or W" : "S, SW, W, N, NE or E";
  return Refuse(why, ReadCode::PlaneSide,
                "side " + Quoted(side) + " does not fit the strike letter " + CharText(strikeLetter) + " (" + allowed +
                    ")",
                sideOffset, side.size());
}

// The length of a quadrant token's number text from 0-based `first`, where
// the whole-number grammar takes `wholeLength` characters: longer by a
// decimal part that runs on past them (a point and the digits after it, or
// more digits after a point already taken).
std::size_t NumberLength(std::string_view token, std::size_t first, std::size_t wholeLength) {
  std::size_t end = std::min(first + wholeLength, token.size());
  if (first >= end) return 0;
  if (token.substr(first, end - first).find('.') == std::string_view::npos) {
    if (end == token.size() || token[end] != '.') return end - first;
    ++end;
  }
  while (end < token.size() && IsDigit(token[end])) ++end;
  return end - first;
}

}  // namespace

bool ReadFaultPlane(std::string_view token, float& dipDirection, float& dip, ReadFailure* why) {
  const std::string upper = UpperCase(token);
  if (upper.empty()) return Refuse(why, ReadCode::PlaneMissing, "the plane is missing");
  if (upper.starts_with("NS")) return ReadStrikeNS(upper, dipDirection, dip, why);
  if (upper.starts_with("EW")) return ReadStrikeEW(upper, dipDirection, dip, why);
  return ReadStrikeQuadrant(upper, dipDirection, dip, why);
}

bool ReadStrikeNS(std::string_view token, float& dipDirection, float& dip, ReadFailure* why) {
  return ReadStrikeAlongAxis(token, 'E', 90.0f, 'W', 270.0f, dipDirection, dip, why);
}

bool ReadStrikeEW(std::string_view token, float& dipDirection, float& dip, ReadFailure* why) {
  return ReadStrikeAlongAxis(token, 'N', 0.0f, 'S', 180.0f, dipDirection, dip, why);
}

QuadrantParts SplitQuadrant(std::string_view token) {
  QuadrantParts parts;
  // 1-based positions as the grammar counts them; the strike starts at 2.
  const std::size_t strikeWhole = IsLetter(CharAt(token, 3)) ? 1 : 2;
  const std::size_t strikeLength = NumberLength(token, 1, strikeWhole);
  parts.strike = Slice(token, 2, 1 + strikeLength);
  parts.letterAt = 2 + std::max<std::size_t>(strikeLength, strikeWhole);
  parts.letter = CharAt(token, parts.letterAt);
  parts.rest = Slice(token, parts.letterAt + 1, token.size());
  const std::size_t dipWhole = IsLetter(CharAt(parts.rest, 2)) ? 1 : 2;
  const std::size_t dipLength = NumberLength(parts.rest, 0, dipWhole);
  parts.dip = Slice(parts.rest, 1, dipLength);
  parts.side = Slice(parts.rest, std::max<std::size_t>(dipLength, dipWhole) + 1, parts.rest.size());
  parts.decimalPlaces = (strikeLength > strikeWhole ? strikeLength - strikeWhole : 0) +
                        (dipLength > dipWhole ? dipLength - dipWhole : 0);
  return parts;
}

bool ReadStrikeQuadrant(std::string_view token, float& dipDirection, float& dip, ReadFailure* why) {
  const std::size_t length = token.size();
  const QuadrantParts parts = SplitQuadrant(token);
  if (length - parts.decimalPlaces > MaximumQuadrantLength)
    return Refuse(why, ReadCode::PlaneTooLong,
                  std::string("a quadrant plane holds at most 10 characters") +
                      (parts.decimalPlaces ? " besides the decimal places of its strike and dip" : "") +
                      "; this one has " + std::to_string(length - parts.decimalPlaces));
  const std::string_view strikeText = parts.strike, dipText = parts.dip, side = parts.side;
  const std::size_t letterAt = parts.letterAt;  // 1-based
  const char strikeLetter = parts.letter;
  if (parts.rest.empty()) {
    if (token == "H") return Refuse(why, ReadCode::PlaneIncomplete, "the horizontal mark is a capital H");
    return Refuse(why, ReadCode::PlaneIncomplete,
                  length < letterAt ? Quoted(token) + " is too short for a plane (NS60E, EW30N, N30E60S, N20EV or H)"
                                    : "nothing follows the strike letter " + CharText(strikeLetter));
  }
  const std::size_t dipOffset = letterAt, sideOffset = letterAt + (parts.rest.size() - side.size());

  float strike = 0;
  if (!ReadAngle(strikeText, strike, why, {true, "strike", 1})) {
    // Where the strike ends is a guess in a token that does not read: the whole token says what was written.
    if (why && why->code == ReadCode::PlaneNotANumber && !strikeText.empty())
      why->message = "strike " + Quoted(strikeText) + " in " + Quoted(token) + " is not a number";
    return false;
  }
  if (token.back() == 'V') {
    // Vertical: no range test and no reduction, so N90EV gives 360.
    dip = 90.0f;
    if (strikeLetter == 'E') {
      dipDirection = static_cast<float>(strike + 270.0L);
    } else if (strikeLetter == 'W') {
      dipDirection = static_cast<float>(90.0L - strike);
    } else {
      return Refuse(why, ReadCode::PlaneStrikeLetter, "strike letter " + CharText(strikeLetter) + " is not E or W",
                    letterAt - 1, 1);
    }
    return true;
  }
  if (!ReadAngle(dipText, dip, why, {true, "dip", dipOffset})) return false;
  if (strike < 0 || strike > 90)
    return Refuse(why, ReadCode::PlaneStrikeRange,
                  "strike " + ValueText(strike) + (strike < 0 ? " is below 0" : " is above 90"), 1, strikeText.size());
  if (dip < 0 || dip > 180)
    return Refuse(why, ReadCode::PlaneDipRange, "dip " + ValueText(dip) + (dip < 0 ? " is below 0" : " is above 180"),
                  dipOffset, dipText.size());
  if (strikeLetter != 'E' && strikeLetter != 'W')
    return Refuse(why, ReadCode::PlaneStrikeLetter, "strike letter " + CharText(strikeLetter) + " is not E or W",
                  letterAt - 1, 1);
  long double direction = 0;
  if (!QuadrantDipDirection(strikeLetter, side, strike, direction))
    return RefuseQuadrantSide(why, dipText, side, dipOffset, sideOffset, strikeLetter);
  dipDirection = WrapAngle(static_cast<float>(direction + 720.0L), 360.0f);
  return true;
}

}  // namespace kelvane
