#pragma once
// The stereonet as an SVG document: one <path class="plane"> per great
// circle (data-record names its record), <circle class="striae"> per striae
// point, arrows as class "movement"; highlighted records are drawn again on
// top with the classes "plane-highlight", "striae-highlight" and
// "movement-highlight". Coordinates in pixels of a width x height picture.

#include <functional>
#include <string>

#include "stereonet/StereonetDrawing.h"

namespace kelvane {

// Draws a figure onto a canvas of the given size in pixels.
using DrawingFunction = std::function<void(StereonetCanvas& canvas, double width, double height)>;

// Any figure drawn onto a canvas, as an SVG document on a white background.
std::string SvgDrawing(int width, int height, const DrawingFunction& draw);

std::string StereonetSvg(const StereonetPicture& picture, int width, int height);

// Writes the SVG document to `path` as a save does: atomically, the target
// untouched on failure, `error` the reason.
bool WriteStereonetSvg(const std::string& path, const StereonetPicture& picture, int width, int height,
                       std::string& error);

}  // namespace kelvane
