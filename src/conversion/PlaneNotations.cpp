#include "conversion/PlaneNotations.h"

#include "conversion/AngleArithmetic.h"
#include "conversion/Letters.h"
#include "conversion/Numeric.h"
#include "conversion/NumberReading.h"

namespace kelvane {

namespace {

// ReadNumber, rounded to single; fails for a value without a single rounding.
bool ReadAngle(std::string_view text, float& angle) {
  const auto value = ReadNumber(text);
  if (!value || !FitsSingle(*value)) return false;
  angle = static_cast<float>(*value);
  return true;
}

// The NS and EW forms: two letters, a dip of one to three characters, a side letter.
bool ReadStrikeAlongAxis(std::string_view token, char firstSide, float firstDirection, char secondSide,
                         float secondDirection, float& dipDirection, float& dip) {
  const char side = CharAt(token, token.size());
  if (side == firstSide) {
    dipDirection = firstDirection;
  } else if (side == secondSide) {
    dipDirection = secondDirection;
  } else {
    return false;
  }
  const std::string_view dipText = Slice(token, 3, token.size() - 1);
  if (dipText.empty() || dipText.size() > 3) return false;
  if (!ReadAngle(dipText, dip)) return false;
  return dip >= 0 && dip <= 180;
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

}  // namespace

bool ReadFaultPlane(std::string_view token, float& dipDirection, float& dip) {
  const std::string upper = UpperCase(token);
  if (upper.empty()) return false;
  if (upper.starts_with("NS")) return ReadStrikeNS(upper, dipDirection, dip);
  if (upper.starts_with("EW")) return ReadStrikeEW(upper, dipDirection, dip);
  return ReadStrikeQuadrant(upper, dipDirection, dip);
}

bool ReadStrikeNS(std::string_view token, float& dipDirection, float& dip) {
  return ReadStrikeAlongAxis(token, 'E', 90.0f, 'W', 270.0f, dipDirection, dip);
}

bool ReadStrikeEW(std::string_view token, float& dipDirection, float& dip) {
  return ReadStrikeAlongAxis(token, 'N', 0.0f, 'S', 180.0f, dipDirection, dip);
}

bool ReadStrikeQuadrant(std::string_view token, float& dipDirection, float& dip) {
  const std::size_t length = token.size();
  if (length > 10) return false;
  const bool shortStrike = IsLetter(CharAt(token, 3));
  const std::string_view strikeText = shortStrike ? Slice(token, 2, 2) : Slice(token, 2, 3);
  const char strikeLetter = CharAt(token, shortStrike ? 3 : 4);
  const std::string_view rest = Slice(token, shortStrike ? 4 : 5, length);
  if (rest.empty()) return false;
  const bool shortDip = IsLetter(CharAt(rest, 2));
  const std::string_view dipText = shortDip ? Slice(rest, 1, 1) : Slice(rest, 1, 2);
  const std::string_view side = shortDip ? Slice(rest, 2, rest.size()) : Slice(rest, 3, rest.size());

  float strike = 0;
  if (!ReadAngle(strikeText, strike)) return false;
  if (token.back() == 'V') {
    // Vertical: no range test and no reduction, so N90EV gives 360.
    dip = 90.0f;
    if (strikeLetter == 'E') {
      dipDirection = static_cast<float>(strike + 270.0L);
    } else if (strikeLetter == 'W') {
      dipDirection = static_cast<float>(90.0L - strike);
    } else {
      return false;
    }
    return true;
  }
  if (!ReadAngle(dipText, dip)) return false;
  if (strike < 0 || strike > 90 || dip < 0 || dip > 180) return false;
  if (strikeLetter != 'E' && strikeLetter != 'W') return false;
  long double direction = 0;
  if (!QuadrantDipDirection(strikeLetter, side, strike, direction)) return false;
  dipDirection = WrapAngle(static_cast<float>(direction + 720.0L), 360.0f);
  return true;
}

}  // namespace kelvane
