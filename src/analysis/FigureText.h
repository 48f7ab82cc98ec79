#pragma once
// Text in the figures (legends, axis names, labels), drawn as strokes of
// the Hershey simplex font (Hershey 1967; Debian's hershey-fonts-data,
// built in when the project is configured): the figures need no installed
// font and no font engine, draw on any thread, and show the same letters in
// SVG and PNG. Printable ASCII, the Greek sigma, tau and Phi, the degree sign,
// the minus sign, the en dash, the prime, the plus-minus sign and the signs
// of inequality; anything else shows as '?'.

#include <string_view>

#include "stereonet/StereonetDrawing.h"

namespace kelvane {

enum class TextAnchor { Left, Centre, Right };

// The width in pixels of `utf8` whose capitals are `height` pixels tall.
double TextWidth(std::string_view utf8, double height);

// The text as open paths in the canvas's current role, its baseline at
// `at.y` and its left end, centre or right end at `at.x`.
void DrawText(StereonetCanvas& canvas, std::string_view utf8, PixelPoint at, double height,
              TextAnchor anchor = TextAnchor::Left);

// The stroke width that suits capitals `height` pixels tall.
inline double TextStroke(double height) { return height / 12; }

}  // namespace kelvane
