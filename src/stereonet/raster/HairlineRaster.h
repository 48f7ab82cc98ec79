#pragma once
// Antialiased lines one pixel wide, blended straight into the pixels of a
// 32-bit image. A net of thirty thousand planes is millions of such pixels;
// Qt's painter spends most of its time on each one, this a small fraction.

#include <QImage>
#include <QPointF>
#include <cstdint>

namespace kelvane {

class HairlineRaster {
 public:
  // Whether the image's pixels are laid out as this writes them (opaque or
  // premultiplied 32-bit ARGB).
  static bool Writes(const QImage& image);

  // Lines in an opaque colour on `image`, which must outlive this.
  HairlineRaster(QImage& image, QRgb colour);

  // Joined segments through the points, in pixel coordinates (pixel (i, j)
  // covers [i, i + 1) x [j, j + 1)). Each column (or row, for steep
  // segments) gets one pixel's worth of ink shared between the two pixels
  // nearest the line (Wu's method); a segment's last column is left to the
  // next one, so joints are not inked twice. Whatever lies outside the image
  // is clipped; segments with an endpoint that is not finite are skipped.
  void Polyline(const QPointF* points, int count);

 private:
  void Segment(QPointF from, QPointF to);
  void Blend(int x, int y, std::uint32_t coverage);  // coverage out of 256

  std::uint8_t* bits_;
  qsizetype bytesPerLine_;
  int width_, height_;
  std::uint32_t colour_;
};

}  // namespace kelvane
