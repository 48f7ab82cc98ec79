#pragma once
// The legends of the analysis figures: lines of symbols (a dot or a star in
// a colour, a stroke of a line's colour) each followed by its words, drawn
// in stroke text (FigureText.h) onto any canvas.

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/FigureText.h"

namespace kelvane {

struct LegendItem {
  enum class Symbol { None, Dot, Star, Stroke };
  Symbol symbol = Symbol::None;
  std::uint32_t colour = 0;
  int points = 5;  // of a star
  std::string text;
};
using LegendLine = std::vector<LegendItem>;

// A star of `points` arms, one pointing up, in the current role.
void DrawStar(StereonetCanvas& canvas, PixelPoint centre, int points, double radius);

// The lines from `topLeft` down, `textHeight` pixels for capitals, each
// line 1.8 times as tall; a line longer than `width` pixels runs on below,
// broken between words. Each item sets its own role ("legend",
// "legend-symbol").
void DrawLegend(StereonetCanvas& canvas, const std::vector<LegendLine>& lines, PixelPoint topLeft, double width,
                double textHeight);

// The height the lines take in that width.
double LegendHeight(const std::vector<LegendLine>& lines, double width, double textHeight);

}  // namespace kelvane
