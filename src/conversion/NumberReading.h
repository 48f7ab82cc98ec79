#pragma once
// The two number readers of the notations. Both return the value in
// extended precision; the caller rounds it to single when storing it.

#include <optional>
#include <string_view>

namespace kelvane {

// Strict reading of a number inside a plane, rake, plunge or azimuth token:
// [spaces] [+|-] digits* [. digits*] [(E|e) [+|-] digits+], nothing after.
// The point is always '.'. A lone point reads as 0 and "E5" as 0; an empty
// text, blanks only or a lone sign are not numbers, nor are values beyond
// extended range ("1E5000").
std::optional<long double> ReadNumber(std::string_view text);

// Lenient reading of a trend/plunge part: blanks (spaces only) around the
// number, the regional decimal separator, at least one digit or the
// separator, and an exponent whose digits may be missing ("5E" is 5), but
// not an exponent alone ("E5"). Values beyond extended range are not numbers.
std::optional<long double> ConvertToNumber(std::string_view text, char decimalSeparator);

}  // namespace kelvane
