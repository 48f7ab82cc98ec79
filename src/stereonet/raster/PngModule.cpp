// The entry point of kelvane-png.so: everything else in the module is hidden.

#include "stereonet/PngModule.h"

#include "stereonet/raster/StereonetRaster.h"

extern "C" __attribute__((visibility("default"))) bool KelvaneEncodeStereonetPng(
    const kelvane::StereonetPicture& picture, int width, int height, std::string& bytes) {
  return kelvane::EncodeStereonetPng(picture, QSize(width, height), bytes);
}

// The entry point has the type that the loader expects.
static_assert(std::is_same_v<decltype(KelvaneEncodeStereonetPng), kelvane::PngModuleEntry>);
