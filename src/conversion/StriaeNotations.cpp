/*
 * Turns a striae token, with the dip direction and dip of its plane, into the trend and plunge of
 * a line and a misfit angle. ReadStriae picks a reader by a slash or else by the first letter, and
 * the reader fills the caller's StriaeReading as it goes, so some fields may already have changed
 * when it returns false. The trend/plunge form states the whole line, which is then compared with
 * the plane. The rake, azimuth and plunge forms give one angle and direction letters, complete the
 * line from the plane, and set the misfit to NoMisfit.
 */
#include "conversion/StriaeNotations.h"

#include "conversion/AngleArithmetic.h"
#include "conversion/AngleReading.h"
#include "conversion/Letters.h"
#include "conversion/Numeric.h"
#include "conversion/VectorKit.h"

namespace kelvane {

namespace {

// A projection shorter than this is rounding noise of a line perpendicular
// to the plane: it has no direction.
constexpr float ShortestProjection = 1e-6f;

// Two full turns are added first so that a trend as low as -720 reaches WrapAngle non-negative:
// -30 goes in as 690.
float ReducedTrend(long double trend) { return WrapAngle(static_cast<float>(trend + 720.0L), 360.0f); }

std::string CharText(char c) { return Quoted(std::string_view(&c, 1)); }

bool IsDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// Why a side letter at 1-based position p was refused.
bool RefuseSide(ReadFailure* why, std::string_view token, std::size_t p, std::string_view after) {
  const char side = CharAt(token, p);
  // A rake token such as "R30" ends here: its side would stand at position 4, past the end, where
  // CharAt gives '\0'.
  if (side == '\0') return Refuse(why, ReadCode::StriaeSide, "the side letter N, E, S or W is missing after the " + std::string(after));
  // Striae tokens are read as typed, so "R30n" is told to use a capital, while "R30x" gets the
  // general message below.
  if (side >= 'a' && side <= 'z' && IsDirection(static_cast<char>(side - 'a' + 'A')))
    return Refuse(why, ReadCode::StriaeSide, "side letter " + CharText(side) + " must be a capital", p - 1, 1);
  return Refuse(why, ReadCode::StriaeSide, "side letter " + CharText(side) + " is not N, E, S or W", p - 1, 1);
}

// Whether the plunge reader counts the angle from the strike end D + 90
// (true) or from D - 90, by the range of D and the side letter.
bool CountsFromClockwiseStrikeEnd(float d, char side) {
  // The letters are the two that bound the quadrant holding D + 90: D = 30 gives 120, between E
  // and S. The last return serves 270 and up, and also any D outside 0 to 360.
  if (d >= 0 && d < 90) return side == 'E' || side == 'S';
  if (d >= 90 && d < 180) return side == 'S' || side == 'W';
  if (d >= 180 && d < 270) return side == 'N' || side == 'W';
  return side == 'E' || side == 'N';
}

// Whether the rake reader starts from the strike end D - 90 (+x) with a
// negative rake, by the range of D and the side letter.
bool StartsFromCounterclockwiseStrikeEnd(float d, char side) {
  // Here the letters bound the quadrant of D - 90: D = 30 gives 300, between W and N. For the four
  // direction letters this is the exact opposite of the table above, so the two must change
  // together.
  if (d >= 0 && d < 90) return side == 'N' || side == 'W';
  if (d >= 90 && d < 180) return side == 'N' || side == 'E';
  if (d >= 180 && d < 270) return side == 'E' || side == 'S';
  return side == 'S' || side == 'W';
}

}  // namespace

bool ReadStriae(std::string_view token, float dipDirection, float dip, const StriaeSettings& settings,
                StriaeReading& out, ReadFailure* why) {
  // Must come first: front() below is undefined on an empty view.
  if (token.empty()) return Refuse(why, ReadCode::StriaeMissing, "the striae are missing");
  // The slash outranks the first letter, so a token holding one never reaches the letter readers.
  if (token.find('/') != std::string_view::npos)
    return ReadStriaeTrendPlunge(token, dipDirection, dip, settings, out, why);
  switch (token.front()) {
    case 'R': return ReadStriaeRake(token, dipDirection, dip, out, why);
    case 'A': return ReadStriaeAzimuth(token, dipDirection, dip, out, why);
    case 'P': return ReadStriaePlunge(token, dipDirection, dip, out, why);
    case 'r':
    case 'a':
    case 'p':
      return Refuse(why, ReadCode::StriaeNotation,
                    "notation letter " + CharText(token.front()) + " must be a capital: " +
                        CharText(static_cast<char>(token.front() - 'a' + 'A')),
                    0, 1);
    default:
      return Refuse(why, ReadCode::StriaeNotation,
                    Quoted(token) + " is not a striae notation (trend/plunge as 30/40, R30N, P30N or AN30E)");
  }
}

bool ReadStriaeTrendPlunge(std::string_view token, float dipDirection, float dip, const StriaeSettings& settings,
                           StriaeReading& out, ReadFailure* why) {
  // The token must hold a slash, as ReadStriae ensures. With npos, slash + 1 would wrap to 0 and
  // both parts would be the whole token.
  const std::size_t slash = token.find('/');
  if (!ConvertAngle(token.substr(0, slash), settings.decimalSeparator, out.trend, why, {false, "trend", 0}))
    return false;
  if (!ConvertAngle(token.substr(slash + 1), settings.decimalSeparator, out.plunge, why, {false, "plunge", slash + 1}))
    return false;
  const TVector line = TrendPlungeToVector(out.trend, out.plunge);
  // The plane's normal is taken as a line along the dip direction with plunge dip - 90: a dip of
  // 60 gives -30.
  const TVector normal = TrendPlungeToVector(dipDirection, static_cast<float>(dip - 90.0L));
  const TVector projection = ProjectOntoPlane(line, normal);
  // Tested before Normalize, since a projection of almost no length has no usable direction.
  // Without projection the typed line stands with a misfit of 90; with it there is no line to
  // return.
  if (VectorLength(projection) < ShortestProjection) {
    out.misfit = 90.0f;
    if (!settings.projectStriae) return true;
    return Refuse(why, ReadCode::StriaePerpendicular,
                  "the line " + std::string(token) + " is perpendicular to the plane: its projection has no direction");
  }
  const TVector unit = Normalize(projection);
  // The misfit is the angle between the typed line and its projection, near 0 when the line lies
  // in the plane.
  out.misfit = static_cast<float>(Deg(ArcCos(Dot(line, unit))));
  // Only this setting replaces the typed trend and plunge; the misfit is kept either way, and
  // still tells how far the line was moved.
  if (settings.projectStriae) {
    const SingleTrendPlunge projected = SphericalToTrendPlunge(VectorToSpherical(unit));
    out.trend = ReducedTrend(projected.trend);
    out.plunge = projected.plunge;
  }
  return true;
}

bool ReadStriaeRake(std::string_view token, float dipDirection, float dip, StriaeReading& out, ReadFailure* why) {
  out.misfit = NoMisfit;
  // A letter at position 3 means a one-character rake: "R5N" has its side at 3, "R30N" at 4.
  const bool shortRake = IsLetter(CharAt(token, 3));
  const std::string_view rakeText = shortRake ? Slice(token, 2, 2) : Slice(token, 2, 3);
  const std::size_t sideAt = shortRake ? 3 : 4;
  const char side = CharAt(token, sideAt);
  float rake = 0;
  if (!ReadAngle(rakeText, rake, why, {false, "rake", 1})) return false;
  if (rake < 0 || rake > 90)
    return Refuse(why, ReadCode::StriaeRakeRange, "rake " + ValueText(rake) + (rake < 0 ? " is below 0" : " is above 90"),
                  1, rakeText.size());
  if (!IsDirection(side)) {
    // Digits or points where the side should be mean the rake was cut short: "R120N" was read as
    // 12, which passes the range test, and is reported here as 120.
    std::size_t more = 0;
    while (sideAt + more <= token.size() && IsDigitOrPoint(CharAt(token, sideAt + more))) ++more;
    if (more > 0)
      return Refuse(why, ReadCode::StriaeRakeTooLong,
                    "rake " + std::string(rakeText) + std::string(token.substr(sideAt - 1, more)) +
                        ": a rake holds at most two characters before its side letter",
                    1, rakeText.size() + more);
    return RefuseSide(why, token, sideAt, "rake");
  }

  const float b = ToSphericalAngles(static_cast<float>(dipDirection - 90.0L), 0.0f).Phi;
  TVector start{1.0f, 0.0f, 0.0f};
  float signedRake = rake;
  if (dipDirection >= 0 && dipDirection < 360) {
    // With D = 30, side N starts at +x (azimuth 300) with the rake negated, and side E at -x
    // (azimuth 120) with the rake as written.
    if (StartsFromCounterclockwiseStrikeEnd(dipDirection, side)) {
      signedRake = -rake;
    } else {
      start.x = -1.0f;
    }
  }
  const TVector line = MatrixTimesVector(RotationMatrix(dip, b, signedRake), start);
  const SingleTrendPlunge result = SphericalToTrendPlunge(VectorToSpherical(line));
  out.trend = WrapAngle(result.trend, 360.0f);
  out.plunge = result.plunge;
  return true;
}

bool ReadStriaeAzimuth(std::string_view token, float dipDirection, float dip, StriaeReading& out, ReadFailure* why) {
  out.misfit = NoMisfit;
  float angle = 0;
  if (!ReadAngle(Slice(token, 3, token.size() - 1), angle, why, {false, "azimuth angle", 2})) return false;
  out.trend = angle;
  const char first = CharAt(token, 2), last = CharAt(token, token.size());
  // An angle of 30 gives 30 for N..E, 330 for N..W, 150 for S..E and 210 for S..W.
  if (first == 'N' && last == 'E') {
    out.trend = angle;
  } else if (first == 'N' && last == 'W') {
    out.trend = static_cast<float>(360.0L - angle);
  } else if (first == 'S' && last == 'E') {
    out.trend = static_cast<float>(180.0L - angle);
  } else if (first == 'S' && last == 'W') {
    out.trend = static_cast<float>(180.0L + angle);
  } else if (first != 'N' && first != 'S') {
    return Refuse(why, ReadCode::StriaeQuadrant, "quadrant letter " + CharText(first) + " is not N or S", 1, 1);
  } else {
    return Refuse(why, ReadCode::StriaeQuadrant, "quadrant letter " + CharText(last) + " is not E or W",
                  token.size() - 1, 1);
  }

  // m: angle between the trend and the plane's strike line, 0 to 90.
  float m = AngleBetweenAzimuths(static_cast<float>(dipDirection + 90.0L), out.trend);
  if (m > 90) m = AngleBetweenAzimuths(static_cast<float>(dipDirection - 90.0L), out.trend);
  if (dip == 90) {
    // tan(rad 90) is a huge negative number, not infinity: take the limit.
    out.plunge = m == 0 ? 0.0f : 90.0f;
  } else {
    // Apparent dip: tan(plunge) = tan(dip) * sin(m). With dip 60, m = 90 gives the full 60 and m =
    // 30 about 40.9. A dip above 90 has a negative tangent, so the plunge comes out negative.
    out.plunge = static_cast<float>(Deg(std::atan2(std::tan(Rad(dip)) * std::sin(Rad(m)), 1.0L)));
  }
  // On an inclined plane a line along an azimuth that points up the dip
  // rises; its downward end is the opposite azimuth.
  if (dip > 0 && dip < 90 && AngleBetweenAzimuths(dipDirection, out.trend) > 90.001f)
    out.trend = ReducedTrend(out.trend + 180.0L);
  return true;
}

bool ReadStriaePlunge(std::string_view token, float dipDirection, float dip, StriaeReading& out, ReadFailure* why) {
  out.misfit = NoMisfit;
  const std::string_view plungeText = Slice(token, 2, token.size() - 1);
  if (!ReadAngle(plungeText, out.plunge, why, {false, "plunge", 1})) return false;
  const char side = CharAt(token, token.size());
  if (!IsDirection(side)) return RefuseSide(why, token, token.size(), "plunge");
  // A horizontal plane would make the division below one by tan(0) = 0.
  if (dip == 0)
    return Refuse(why, ReadCode::StriaePlungeOnHorizontal, "a plunge and side letter need an inclined plane; its dip is 0");
  // The sine of the horizontal angle between strike and line. Dip 60 and plunge 30 give 0.577 /
  // 1.732 = 1/3, an angle of about 19.5. The test after it also keeps ArcSin within its -1 to 1
  // precondition.
  const long double ratio = std::tan(Rad(out.plunge)) / std::tan(Rad(dip));
  if (std::fabs(ratio) > 1)
    return Refuse(why, ReadCode::StriaePlungeSteeper,
                  "plunge " + std::string(plungeText) + " is steeper than the plane's dip " + ValueText(dip), 1,
                  plungeText.size());
  const float radians = static_cast<float>(ArcSin(ratio));
  const float a = static_cast<float>(Deg(radians));
  // The angle runs from the chosen strike end towards the dip direction. For D = 30 and a = 19.5,
  // side E gives 100.5 and side N gives -40.5, which ReducedTrend brings into the circle; a = 90
  // gives D from either end.
  const long double trend = CountsFromClockwiseStrikeEnd(dipDirection, side) ? dipDirection + 90.0L - a
                                                                             : dipDirection - 90.0L + a;
  out.trend = ReducedTrend(static_cast<float>(trend));
  return true;
}

}  // namespace kelvane
