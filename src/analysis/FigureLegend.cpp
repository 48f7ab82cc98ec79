/*
 * Lays out legend lines as pieces that wrap at a given width and draws them as symbols and stroke
 * text. Flow alone decides where a piece goes; LegendHeight runs it without drawing and DrawLegend
 * with drawing, so both agree as long as they get the same lines, width and text height.
 */
#include "analysis/FigureLegend.h"

#include <cmath>
#include <numbers>
#include <string>

namespace kelvane {

void DrawStar(StereonetCanvas& canvas, PixelPoint centre, int points, double radius) {
  const double inner = radius * (points == 3 ? 0.3 : 0.4);
  std::vector<PixelPoint> pixels;
  for (int k = 0; k < 2 * points; ++k) {
    // Outer and inner corners alternate, starting straight up; five points give a corner every 36
    // degrees.
    const double a = std::numbers::pi * k / points, r = k % 2 ? inner : radius;
    pixels.push_back({centre.x + r * std::sin(a), centre.y - r * std::cos(a)});
  }
  canvas.Path(pixels, true, 0);
}

namespace {

// A piece that stays whole on a line: a symbol with the first word of its
// text, or a later word.
struct Piece {
  const LegendItem* symbol = nullptr;
  std::string word;
  bool startsItem = false;
};

double PieceWidth(const Piece& piece, double textHeight) {
  // The 1.4 must match the step from symbol to text in DrawLegend, or words overrun the width that
  // Flow reserved.
  return (piece.symbol ? 1.4 * textHeight : 0) + TextWidth(piece.word, textHeight);
}

// The pieces point into the line's items, so the line must outlive them.
std::vector<Piece> PiecesOf(const LegendLine& line) {
  std::vector<Piece> pieces;
  for (const LegendItem& item : line) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at <= item.text.size();) {
      const std::size_t end = std::min(item.text.find(' ', at), item.text.size());
      // Repeated spaces give no empty words.
      if (end > at) words.push_back(item.text.substr(at, end - at));
      at = end + 1;
    }
    // An item without text still needs one piece to carry its symbol.
    if (words.empty()) words.emplace_back();
    for (std::size_t w = 0; w < words.size(); ++w)
      pieces.push_back({w == 0 && item.symbol != LegendItem::Symbol::None ? &item : nullptr, words[w], w == 0});
  }
  return pieces;
}

// Calls place(piece, x, row) for each piece of each line as it flows into
// `width`; returns the number of rows.
template <typename Place>
int Flow(const std::vector<LegendLine>& lines, double width, double textHeight, Place&& place) {
  const double space = TextWidth(" ", textHeight), itemGap = 0.6 * textHeight;
  int row = 0;
  for (const LegendLine& line : lines) {
    double x = 0;
    bool first = true;
    for (const Piece& piece : PiecesOf(line)) {
      const double gap = first ? 0 : piece.startsItem ? itemGap + space : space;
      const double w = PieceWidth(piece, textHeight);
      // A piece that starts a line stays there even if it is wider than the width, which avoids an
      // empty row. After a break the gap is dropped.
      if (!first && x + gap + w > width) x = 0, ++row;
      else x += gap;
      place(piece, x, row);
      x += w;
      first = false;
    }
    // Even a line without items takes up a row.
    ++row;
  }
  return row;
}

}  // namespace

double LegendHeight(const std::vector<LegendLine>& lines, double width, double textHeight) {
  return Flow(lines, width, textHeight, [](const Piece&, double, int) {}) * 1.8 * textHeight;
}

void DrawLegend(StereonetCanvas& canvas, const std::vector<LegendLine>& lines, PixelPoint topLeft, double width,
                double textHeight) {
  constexpr std::uint32_t Ink = 0x000000;
  Flow(lines, width, textHeight, [&](const Piece& piece, double offset, int row) {
    // Each row is 1.8 text heights tall: 0.3 above the capitals, 1 for them and 0.5 below the
    // baseline. At height 10 the second baseline lies 31 pixels below the top.
    const double x = topLeft.x + offset, y = topLeft.y + (1.3 + 1.8 * row) * textHeight;  // the baseline
    const PixelPoint middle{x + 0.5 * textHeight, y - 0.5 * textHeight};
    double textX = x;
    if (piece.symbol) {
      const LegendItem& item = *piece.symbol;
      switch (item.symbol) {
        case LegendItem::Symbol::Dot:
          canvas.BeginRole("legend-symbol", {item.colour, 1, true});
          canvas.Circle(middle, 0.3 * textHeight, 0);
          break;
        case LegendItem::Symbol::Star:
          canvas.BeginRole("legend-symbol", {item.colour, 1, true});
          DrawStar(canvas, middle, item.points, 0.65 * textHeight);
          break;
        case LegendItem::Symbol::Stroke: {
          // The stroke never gets thinner than one pixel, however small the text.
          canvas.BeginRole("legend-symbol", {item.colour, std::max(1.0, 0.15 * textHeight), false});
          const PixelPoint stroke[] = {{x, middle.y}, {x + textHeight, middle.y}};
          canvas.Path(stroke, false, 0);
          break;
        }
        case LegendItem::Symbol::None: break;
      }
      textX += 1.4 * textHeight;
    }
    if (piece.word.empty()) return;
    canvas.BeginRole("legend", {Ink, TextStroke(textHeight), false});
    DrawText(canvas, piece.word, {textX, y}, textHeight);
  });
}

}  // namespace kelvane
