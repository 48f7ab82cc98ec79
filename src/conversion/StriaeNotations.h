#pragma once
// Readers of the striae notations, each against the plane (dip direction D,
// dip δ, degrees) read for the same record: trend/plunge (30/40), rake
// (R30N), plunge (P30N) and quadrant azimuth (AN30E). A reader returns true
// when the token was read and then writes trend, plunge and misfit (degrees,
// single precision); after false the outputs carry no meaning, and `why`,
// when given, holds the reason.

#include <string_view>

#include "conversion/ReadFailure.h"
#include "records/Tdata.h"

namespace kelvane {

struct StriaeReading {
  float trend = 0;
  float plunge = 0;
  float misfit = NoMisfit;
};

// Settings the trend/plunge reader consults each time it runs.
struct StriaeSettings {
  bool projectStriae = true;     // replace the line by its projection onto the plane
  char decimalSeparator = '.';  // of the trend/plunge numbers
};

// Chooses the reader: "/" anywhere is trend/plunge; otherwise the first
// character R, A or P. An empty token or another first character is false
// and leaves `out` untouched.
bool ReadStriae(std::string_view token, float dipDirection, float dip, const StriaeSettings& settings,
                StriaeReading& out,
                ReadFailure* why = nullptr);

// Trend "/" plunge. Measures the misfit (0 in the plane, 90 perpendicular)
// and, with projection on, replaces the line by its projection. False when
// a number is unreadable or has no single rounding, and, with projection
// on, when the line is perpendicular to the plane (projection shorter than 1e-6).
bool ReadStriaeTrendPlunge(std::string_view token, float dipDirection, float dip, const StriaeSettings& settings,
                           StriaeReading& out,
                ReadFailure* why = nullptr);

// "R", rake 0 to 90 in one or two characters, side letter; later characters are ignored.
bool ReadStriaeRake(std::string_view token, float dipDirection, float dip, StriaeReading& out,
                ReadFailure* why = nullptr);

// "A", N or S, angle, E or W. The trend is not reduced (AN400E gives 400)
// except that a line pointing up an inclined plane's dip is turned to its
// downward end; the plunge is the plane's apparent dip along the trend.
bool ReadStriaeAzimuth(std::string_view token, float dipDirection, float dip, StriaeReading& out,
                ReadFailure* why = nullptr);

// "P", plunge, side letter. False on a horizontal plane or when the plunge
// is steeper than the dip.
bool ReadStriaePlunge(std::string_view token, float dipDirection, float dip, StriaeReading& out,
                ReadFailure* why = nullptr);

}  // namespace kelvane
