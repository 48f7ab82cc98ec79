#pragma once
// The number inside a token, read as an angle in single precision, and the
// reason when it cannot be: the one place where both readers' refusals of
// a number text are worded.

#include <string_view>

#include "conversion/ReadFailure.h"

namespace kelvane {

// Where a number text stands, for the reason: in a plane token or a striae
// token, which part it is ("dip", "rake", ...) and its offset in the token.
struct NumberPlace {
  bool plane;
  std::string_view part;
  std::size_t offset = 0;
};

// ReadNumber rounded to single. False for a text that is not a number or a
// value without a single-precision rounding.
bool ReadAngle(std::string_view text, float& angle, ReadFailure* why, const NumberPlace& place);

// ConvertToNumber (trend/plunge parts, regional separator) rounded to single.
bool ConvertAngle(std::string_view text, char decimalSeparator, float& angle, ReadFailure* why,
                  const NumberPlace& place);

}  // namespace kelvane
