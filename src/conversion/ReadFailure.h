#pragma once
// Why a reader refused a token: the first rule of its grammar that failed,
// and the characters it concerns. A reader reports it beside its false
// result, at the very step that returns false, so the reason can never
// disagree with the result.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvane {

// The stable codes of the readers' refusals, for people and tools.
namespace ReadCode {
inline constexpr std::string_view PlaneMissing = "plane-missing";
inline constexpr std::string_view PlaneIncomplete = "plane-incomplete";
inline constexpr std::string_view PlaneTooLong = "plane-too-long";
inline constexpr std::string_view PlaneNotANumber = "plane-not-a-number";
inline constexpr std::string_view PlaneDipTooLong = "plane-dip-too-long";
inline constexpr std::string_view PlaneDipRange = "plane-dip-range";
inline constexpr std::string_view PlaneStrikeRange = "plane-strike-range";
inline constexpr std::string_view PlaneStrikeLetter = "plane-strike-letter";
inline constexpr std::string_view PlaneSide = "plane-side";
inline constexpr std::string_view StriaeMissing = "striae-missing";
inline constexpr std::string_view StriaeNotation = "striae-notation";
inline constexpr std::string_view StriaeNotANumber = "striae-not-a-number";
inline constexpr std::string_view NumberTooLarge = "number-too-large";
inline constexpr std::string_view StriaePerpendicular = "striae-perpendicular";
inline constexpr std::string_view StriaeRakeTooLong = "striae-rake-too-long";
inline constexpr std::string_view StriaeRakeRange = "striae-rake-range";
inline constexpr std::string_view StriaeSide = "striae-side";
inline constexpr std::string_view StriaeQuadrant = "striae-quadrant";
inline constexpr std::string_view StriaePlungeOnHorizontal = "striae-plunge-on-horizontal";
inline constexpr std::string_view StriaePlungeSteeper = "striae-plunge-steeper";
inline constexpr std::string_view SenseNotAccepted = "sense-not-accepted";
}  // namespace ReadCode

struct ReadFailure {
  std::string_view code;   // one of ReadCode; empty when nothing failed
  std::string message;     // what is wrong, and where it helps, what would be read
  std::size_t offset = 0;  // first character concerned, 0-based in the token
  std::size_t length = 0;  // characters concerned; 0 for the whole token
  bool Failed() const { return !code.empty(); }
};

// Records the reason in `why` when there is one to fill, and returns false,
// so that a reader's refusal reads `return Refuse(why, ...);`.
inline bool Refuse(ReadFailure* why, std::string_view code, std::string message, std::size_t offset = 0,
                   std::size_t length = 0) {
  if (why) *why = ReadFailure{code, std::move(message), offset, length};
  return false;
}

// A number as the messages quote it: its shortest exact text (60, 7.5, -30).
std::string ValueText(float value);

// A text quoted in a message: 'text'.
inline std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace kelvane
