#pragma once
// The PNG drawing as a module of its own (kelvane-png.so, made of raster/
// and Qt's Gui module), so that a program that only sometimes writes a PNG,
// the converter, maps Qt only then. The module and the program come from one
// build and one package, so they share these types.

#include <string>

#include "stereonet/StereonetSvg.h"

namespace kelvane {

// The module's one exported function: the figure that `draw` draws, on
// white, as PNG bytes of width x height pixels; false when it cannot be
// drawn at that size.
using PngModuleEntry = bool(const DrawingFunction& draw, int width, int height, std::string& bytes);
inline constexpr const char* PngModuleEntryName = "KelvaneEncodePng";

}  // namespace kelvane
