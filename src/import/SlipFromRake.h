#pragma once
// Striae for the layouts that give a rake or a pitch instead of a line: the
// line in the plane and, for a rake, the sense it names. Double precision;
// the angles are rounded where the field book writes them.

#include <optional>
#include <string_view>

#include "import/FieldBookWriter.h"

namespace kelvane {

struct StriaeLine {
  double trend = 0, plunge = 0;  // lower hemisphere: trend in [0, 360), plunge in [0, 90]
};

// The inverse of the exports' rake rule (Aki and Richards): the hanging
// wall's slip cos(rake) S + sin(rake) U, with S the strike whose right the
// plane dips to and U up the dip in the plane, as a line, and the sense its
// larger component names: reverse for a positive dip-slip part, normal for
// a negative one, sinistral about 0 and dextral about 180 (dip slip where
// the two are equal). A horizontal line under R is written by the end
// opposite the slip, as the field book's horizontal planes read R.
struct RakeSlip {
  StriaeLine line;
  char sense = 0;
};
RakeSlip SlipOfRake(double dipDirection, double dip, double rake);

// The fault a plane and a rake give, its striae rounded to StriaePlaces
// decimals: enough that the rake computed back from them rounds to the same
// hundredth.
inline constexpr int StriaePlaces = 4;
ImportedFault FaultOfRake(ForeignNumber dipDirection, ForeignNumber dip, ForeignNumber rake);
// The line rounded to StriaePlaces decimals, a trend of 360 as 0.
void RoundedLine(const StriaeLine& line, ImportedFault& fault);

// A pitch (0 to 90 degrees in the plane from the strike end that lies less
// than 90 degrees from `compass`, toward the dip), as SG2PS writes it with a
// compass letter; nothing where the compass lies across the strike and the
// pitch is not 90.
std::optional<StriaeLine> LineOfPitch(double dipDirection, double dip, double pitch, double compass);

// The azimuth of one of the sixteen compass letters (N, NNE, ... NNW), or nothing.
std::optional<double> CompassAzimuth(std::string_view letters);

}  // namespace kelvane
