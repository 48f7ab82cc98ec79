#pragma once
// The density grids behind the nets' contours as a table, so that the
// values can be checked and used elsewhere: one row per node of the grid
// within the primitive (DensityNodes x DensityNodes over the net, in the
// net's projection), its direction as trend and plunge (degrees, lower
// hemisphere) and the density there of the poles, the striae, the P axes
// and the T axes, each in multiples of sigma above the uniform expectation
// (Density.h): with n the data set's lines (the planes read, the striae
// read, the faults that take part), a value v is the count E + v sigma.
// Header: trend,plunge,poles,striae,p_axes,t_axes; a data set without lines
// has empty cells.
//
// CSV as the exports write it: comma-separated, a full stop, two decimals
// for angles and three for values, CR LF line ends.

#include <string>

#include "analysis/Density.h"
#include "analysis/StressAnalysis.h"

namespace kelvane {

std::string DensityTableCsv(const StressAnalysis& analysis, const RecordTable& records, int faultCount,
                            DensityMethod method, ProjectionKind projection);

}  // namespace kelvane
