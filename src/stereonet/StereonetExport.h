#pragma once
// Writing a figure (the stereonet, or another drawn on its canvases) to a
// file, SVG or PNG by the name's extension, for the window's exports and the
// converter's --plot. The PNG is drawn by whoever can draw it (Qt's painter
// in the window, a module loaded only then in the converter), so this stays
// free of Qt.

#include <functional>
#include <string>
#include <string_view>

#include "stereonet/StereonetSvg.h"

namespace kelvane {

// The side of an exported stereonet in pixels, from the window and the converter alike.
inline constexpr int ExportedStereonetSide = 800;

// Draws the figure on white as PNG bytes of width x height pixels. On
// failure it returns false and may say why in `reason`; without one, the
// figure is taken to be one that cannot be drawn at that size.
using PngEncoder = std::function<bool(const DrawingFunction& draw, int width, int height, std::string& bytes,
                                      std::string& reason)>;

// Chooses the format by the extension of `path`, ".svg" or ".png" in any
// case, and writes the figure of the given size as a save does: atomically,
// the target untouched on failure. Another extension is refused, naming
// `figure` ("the stereonet is written as .svg or .png"). On failure `error`
// says why, without the file's name, which the programs add.
bool ExportDrawing(const std::string& path, int width, int height, const DrawingFunction& draw,
                   std::string_view figure, const PngEncoder& encodePng, std::string& error);

// The whole picture, highlights included, fitted to the canvas: what an export draws.
inline DrawingFunction StereonetDrawingOf(const StereonetPicture& picture) {
  return [picture](StereonetCanvas& canvas, double width, double height) {
    DrawStereonet(picture, StereonetFrame::Fit(width, height), canvas);
  };
}

}  // namespace kelvane
