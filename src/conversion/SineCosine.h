#pragma once
// Sines and cosines remembered. A field book repeats its angles (whole
// degrees, mostly), and a sine costs more than the rest of what is computed
// with it: the conversion's extended-precision one reduces each argument
// beyond pi/4 with the C library's exact multi-word method. Each thread keeps
// the last results by argument, per precision.

namespace kelvane {

template <typename Real>
struct SineCosine {
  Real sine = 0, cosine = 0;
};

// std::sin(radians) and std::cos(radians): the same bits for every argument
// (NaN and infinities included), remembered or computed.
SineCosine<long double> SinCos(long double radians);
SineCosine<double> SinCos(double radians);

}  // namespace kelvane
