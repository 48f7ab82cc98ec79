#include "stereonet/raster/HairlineRaster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvane {

bool HairlineRaster::Writes(const QImage& image) {
  const QImage::Format format = image.format();
  return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
}

HairlineRaster::HairlineRaster(QImage& image, QRgb colour)
    : bits_(image.bits()),
      bytesPerLine_(image.bytesPerLine()),
      width_(image.width()),
      height_(image.height()),
      colour_(colour | 0xFF000000u) {}

void HairlineRaster::Polyline(const QPointF* points, int count) {
  for (int i = 1; i < count; ++i) Segment(points[i - 1], points[i]);
}

// colour * coverage + pixel * (256 - coverage), two channels at a time.
void HairlineRaster::Blend(int x, int y, std::uint32_t coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage == 0) return;
  auto* pixel = reinterpret_cast<std::uint32_t*>(bits_ + y * bytesPerLine_) + x;
  const std::uint32_t rest = 256 - coverage, old = *pixel;
  const std::uint32_t redBlue = (((colour_ & 0xFF00FFu) * coverage + (old & 0xFF00FFu) * rest) >> 8) & 0xFF00FFu;
  const std::uint32_t alphaGreen = (((colour_ >> 8) & 0xFF00FFu) * coverage + ((old >> 8) & 0xFF00FFu) * rest) & 0xFF00FF00u;
  *pixel = redBlue | alphaGreen;
}

namespace {

// floor for values well inside int's range, without a call into the C
// library: after a Qt paint such calls cost far more than the arithmetic.
int Floor(double value) {
  const int truncated = static_cast<int>(value);
  return value < truncated ? truncated - 1 : truncated;
}

}  // namespace

void HairlineRaster::Segment(QPointF from, QPointF to) {
  double x0 = from.x(), y0 = from.y(), x1 = to.x(), y1 = to.y();
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  const bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
  if (steep) std::swap(x0, y0), std::swap(x1, y1);
  const bool reversed = x0 > x1;
  if (reversed) std::swap(x0, x1), std::swap(y0, y1);
  const double gradient = x1 > x0 ? (y1 - y0) / (x1 - x0) : 0;  // at most 1 in size
  // Columns whose centre x + 0.5 lies in [x0, x1) (in (x0, x1] when the
  // segment runs backward, so that it is still its own start that it inks),
  // clipped to the image before any conversion to int.
  const int columns = steep ? height_ : width_, rows = steep ? width_ : height_;
  const double low = std::clamp(x0, -1.0, columns + 1.0), high = std::clamp(x1, -1.0, columns + 1.0);
  const int first = std::max(reversed ? Floor(low + 0.5) : -Floor(0.5 - low), 0);
  const int last = std::min(reversed ? Floor(high + 0.5) : -Floor(0.5 - high), columns);
  for (int column = first; column < last; ++column) {
    const double centre = y0 + gradient * (column + 0.5 - x0) - 0.5;
    if (!(centre >= -1 && centre < rows)) continue;
    const int row = Floor(centre);
    const auto below = static_cast<std::uint32_t>((centre - row) * 256 + 0.5);
    if (steep) {
      Blend(row, column, 256 - below);
      Blend(row + 1, column, below);
    } else {
      Blend(column, row, 256 - below);
      Blend(column, row + 1, below);
    }
  }
}

}  // namespace kelvane
