#include "analysis/FigureText.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "StrokeFontData.inc"  // FuturaLight, Greek: the .jhf files' text

namespace kelvane {
namespace {

// Font units: capitals from y = -12 to the baseline at y = 9, y downward.
constexpr double CapitalUnits = 21, Baseline = 9;

struct Glyph {
  int left = 0, right = 0;  // the horizontal extent the glyph occupies
  std::vector<std::vector<PixelPoint>> strokes;
};

// A .jhf font: one glyph per record, "NNNNN" (number), "VVV" (vertex count,
// the extent pair included), then pairs of letters, each coordinate its
// letter minus 'R', " R" lifting the pen. Long records run on over lines.
std::vector<Glyph> ParseFont(std::string_view text) {
  std::vector<Glyph> glyphs;
  std::size_t at = 0;
  auto next = [&]() -> char {
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
    return at < text.size() ? text[at++] : ' ';
  };
  while (true) {
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
    if (at + 8 > text.size()) break;
    int vertices = 0;
    for (int i = 0; i < 8; ++i) {
      const char c = next();
      if (i >= 5 && c >= '0' && c <= '9') vertices = vertices * 10 + (c - '0');
    }
    Glyph glyph;
    glyph.left = next() - 'R';
    glyph.right = next() - 'R';
    glyph.strokes.emplace_back();
    for (int v = 1; v < vertices; ++v) {
      const char x = next(), y = next();
      if (x == ' ' && y == 'R') {
        glyph.strokes.emplace_back();
        continue;
      }
      glyph.strokes.back().push_back({static_cast<double>(x - 'R'), static_cast<double>(y - 'R')});
    }
    glyphs.push_back(std::move(glyph));
  }
  return glyphs;
}

// A ring high on the line, for the degree sign.
Glyph DegreeGlyph() {
  Glyph glyph{-5, 5, {{}}};
  for (int k = 0; k <= 16; ++k) {
    const double a = 2 * std::numbers::pi * k / 16;
    glyph.strokes.back().push_back({3 * std::cos(a), -9 + 3 * std::sin(a)});
  }
  return glyph;
}

struct Font {
  std::vector<Glyph> ascii;  // from ' ' on
  Glyph sigma, tau, phi, degree, plusMinus, atLeast, atMost;
  Font() {
    ascii = ParseFont(FuturaLight);
    const std::vector<Glyph> greek = ParseFont(Greek);
    sigma = greek.at('s' - ' ');
    tau = greek.at('t' - ' ');
    phi = greek.at('F' - ' ');
    degree = DegreeGlyph();
    plusMinus = Underlined(ascii.at('+' - ' '));
    atLeast = Underlined(ascii.at('>' - ' '));
    atMost = Underlined(ascii.at('<' - ' '));
  }
  // The glyph raised by 3 units over a line at the baseline.
  static Glyph Underlined(Glyph glyph) {
    for (auto& stroke : glyph.strokes)
      for (PixelPoint& p : stroke) p.y -= 3;
    glyph.strokes.push_back({{glyph.left + 4.0, 9}, {glyph.right - 4.0, 9}});
    return glyph;
  }
  const Glyph& Of(char32_t c) const {
    switch (c) {
      case U'\u03C3': return sigma;
      case U'\u03C4': return tau;
      case U'\u03A6': return phi;
      case U'\u00B0': return degree;
      case U'\u00B1': return plusMinus;
      case U'\u2212': return ascii['-' - ' '];
      case U'\u2032': return ascii['\'' - ' '];
      case U'\u2013': return ascii['-' - ' '];
      case U'\u2265': return atLeast;
      case U'\u2264': return atMost;
      default: break;
    }
    if (c >= U' ' && c < U' ' + ascii.size()) return ascii[c - U' '];
    return ascii['?' - ' '];
  }
};

const Font& TheFont() {
  static const Font font;
  return font;
}

// The code points of UTF-8 text; a byte that starts no valid sequence is one '?'.
std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const int length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
      points.push_back(U'?'), ++i;
      continue;
    }
    char32_t c = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    points.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return points;
}

}  // namespace

double TextWidth(std::string_view utf8, double height) {
  double units = 0;
  for (const char32_t c : CodePoints(utf8)) {
    const Glyph& g = TheFont().Of(c);
    units += g.right - g.left;
  }
  return units * height / CapitalUnits;
}

void DrawText(StereonetCanvas& canvas, std::string_view utf8, PixelPoint at, double height, TextAnchor anchor) {
  const double scale = height / CapitalUnits;
  double x = at.x;
  if (anchor != TextAnchor::Left) x -= TextWidth(utf8, height) / (anchor == TextAnchor::Centre ? 2 : 1);
  std::vector<PixelPoint> points;
  for (const char32_t c : CodePoints(utf8)) {
    const Glyph& g = TheFont().Of(c);
    for (const auto& stroke : g.strokes) {
      if (stroke.size() < 2) continue;
      points.clear();
      for (const PixelPoint& p : stroke) points.push_back({x + (p.x - g.left) * scale, at.y + (p.y - Baseline) * scale});
      canvas.Path(points, false, 0);
    }
    x += (g.right - g.left) * scale;
  }
}

}  // namespace kelvane
