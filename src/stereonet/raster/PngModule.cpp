// The entry point of kelvane-png.so: everything else in the module is hidden.

#include "stereonet/PngModule.h"

#include "stereonet/raster/StereonetRaster.h"

extern "C" __attribute__((visibility("default"))) bool KelvaneEncodePng(const kelvane::DrawingFunction& draw,
                                                                        int width, int height, std::string& bytes) {
  return kelvane::EncodeDrawingPng(draw, QSize(width, height), bytes);
}

// The entry point has the type that the loader expects.
static_assert(std::is_same_v<decltype(KelvaneEncodePng), kelvane::PngModuleEntry>);
