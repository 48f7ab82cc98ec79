#pragma once
// The stereonet as an SVG document: one <path class="plane"> per great
// circle (data-record names its record), <circle class="striae"> per striae
// point, arrows as class "movement"; highlighted records are drawn again on
// top with the classes "plane-highlight", "striae-highlight" and
// "movement-highlight". Coordinates in pixels of a width x height picture.

#include <string>

#include "stereonet/StereonetPicture.h"

namespace kelvane {

std::string StereonetSvg(const StereonetPicture& picture, int width, int height);

// Writes the SVG document to `path` as a save does: atomically, the target
// untouched on failure, `error` naming the file and the reason.
bool WriteStereonetSvg(const std::string& path, const StereonetPicture& picture, int width, int height,
                       std::string& error);

}  // namespace kelvane
