/*
 * Each reader turns its text into an optional number with its own parser and passes it to Store,
 * which either narrows it to single precision or words the refusal. The angle is written only on
 * success, so a caller's earlier value survives a failure.
 */
#include "conversion/AngleReading.h"

#include <charconv>
#include <optional>
#include <string>

#include "conversion/Numeric.h"
#include "conversion/NumberReading.h"

namespace kelvane {

namespace {

bool Store(const std::optional<long double>& value, std::string_view text, float& angle, ReadFailure* why,
           const NumberPlace& place, const std::string& hint) {
  if (value && FitsSingle(*value)) {
    angle = static_cast<float>(*value);
    return true;
  }
  const std::string part(place.part);
  // A number was read but has no single-precision value; this is told apart from text that is no
  // number at all.
  if (value)
    return Refuse(why, ReadCode::NumberTooLarge,
                  part + " " + Quoted(text) + " is beyond the range of single precision", place.offset, text.size());
  const std::string_view code = place.plane ? ReadCode::PlaneNotANumber : ReadCode::StriaeNotANumber;
  if (text.empty()) return Refuse(why, code, "the " + part + " is missing");
  return Refuse(why, code, part + " " + Quoted(text) + " is not a number" + hint, place.offset, text.size());
}

}  // namespace

// Without a given precision, to_chars writes the shortest text that reads back as the same float,
// so 0.1f gives "0.1".
std::string ValueText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool ReadAngle(std::string_view text, float& angle, ReadFailure* why, const NumberPlace& place) {
  return Store(ReadNumber(text), text, angle, why, place, "");
}

bool ConvertAngle(std::string_view text, char decimalSeparator, float& angle, ReadFailure* why,
                  const NumberPlace& place) {
  const auto value = ConvertToNumber(text, decimalSeparator);
  // A point or comma that is not the regional separator is the likeliest slip.
  std::string hint;
  // With ',' as the separator, a refused "12.5" gets the hint; a text that was read never does.
  const char other = decimalSeparator == '.' ? ',' : '.';
  if (!value && text.find(other) != std::string_view::npos)
    hint = std::string(" (the decimal separator is '") + decimalSeparator + "')";
  return Store(value, text, angle, why, place, hint);
}

}  // namespace kelvane
