#pragma once
// The extended-precision sine and cosine that the conversion computes with,
// remembered. A field book repeats its angles (whole degrees, mostly), and
// the C library reduces every argument beyond pi/4 with its exact
// multi-word method, which costs more than the rest of a record's
// conversion: each thread keeps the last results by argument.

namespace kelvane {

struct SineCosine {
  long double sine = 0, cosine = 0;
};

// std::sin(radians) and std::cos(radians) in long double, the same bits
// for every argument (NaN and infinities included), remembered or computed.
SineCosine SinCos(long double radians);

}  // namespace kelvane
