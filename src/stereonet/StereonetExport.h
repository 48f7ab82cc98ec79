#pragma once
// Writing the stereonet to a file, SVG or PNG by the name's extension, for
// the window's File > Export Stereonet... and the converter's --plot. The
// PNG is drawn by whoever can draw it (Qt's painter in the window, a module
// loaded only then in the converter), so this stays free of Qt.

#include <functional>
#include <string>

#include "stereonet/StereonetPicture.h"

namespace kelvane {

// The side of an exported picture in pixels, from the window and the converter alike.
inline constexpr int ExportedStereonetSide = 800;

// Draws the picture as PNG bytes of width x height pixels. On failure it
// returns false and may say why in `reason`; without one, the picture is
// taken to be one that cannot be drawn at that size.
using PngEncoder =
    std::function<bool(const StereonetPicture& picture, int width, int height, std::string& bytes, std::string& reason)>;

// Chooses the format by the extension of `path`, ".svg" or ".png" in any
// case, and writes the picture of the given size as a save does: atomically,
// the target untouched on failure. Any other name is refused. On failure
// `error` names the file and the reason.
bool ExportStereonet(const std::string& path, const StereonetPicture& picture, int width, int height,
                     const PngEncoder& encodePng, std::string& error);

}  // namespace kelvane
