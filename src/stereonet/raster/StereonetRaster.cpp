/*
 * Paints figures with Qt by translating canvas calls into QPainter calls, and renders them into
 * images or PNG bytes. PaintDrawing wraps a painter in a PainterCanvas and runs the drawing
 * function on it. Unfilled strokes of width 1 bypass the painter and are blended directly into the
 * image when its state allows; everything else goes through Qt. The rendering and encoding
 * functions build on that same path, with a null image or false reporting failure.
 */
#include "stereonet/raster/StereonetRaster.h"

#include <QBuffer>
#include <QColor>
#include <QPen>
#include <QPointF>
#include <QVarLengthArray>
#include <algorithm>
#include <optional>

#include "stereonet/raster/HairlineRaster.h"

namespace kelvane {
namespace {

// The image under the painter when hairlines may go straight into its
// pixels: nothing between them but a scale and a shift, no clip, plain paint.
QImage* HairlineTarget(QPainter& painter) {
  QPaintDevice* device = painter.device();
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  // Qt orders transform types by complexity, so this comparison accepts identity, shift and scale
  // but refuses rotation, shear and perspective.
  const bool plain = !painter.hasClipping() && painter.opacity() == 1 &&
                     painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                     painter.deviceTransform().type() <= QTransform::TxScale;
  return plain && HairlineRaster::Writes(*image) ? image : nullptr;
}

class PainterCanvas : public StereonetCanvas {
 public:
  // The target and transform are read once here, so the painter's transform, clip, opacity and
  // composition mode must be set beforehand and stay unchanged while the canvas lives.
  PainterCanvas(QPainter& painter, const std::atomic<bool>* stop)
      : painter_(painter),
        stop_(stop),
        hairlineTarget_(HairlineTarget(painter)),
        toDevice_(painter.deviceTransform()) {}

  void BeginRole(std::string_view, const StereonetPaint& paint) override {
    const QColor colour = QColor::fromRgb(static_cast<QRgb>(paint.stroke));
    pen_ = QPen(colour, paint.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter_.setPen(pen_);
    painter_.setBrush(paint.filled ? QBrush(colour) : QBrush(Qt::NoBrush));
    // Half the pen lies outside the outline, so a width of 1 adds 0.5 to a disc's radius. The
    // value -1 marks unfilled roles, because a padding of 0 is still valid for a filled one.
    discPadding_ = paint.filled ? paint.width / 2 : -1;
    // Without the reset, a wide or filled role following a hairline role would keep drawing
    // through the old raster and in its colour.
    hairlines_.reset();
    if (hairlineTarget_ && !paint.filled && paint.width == 1) hairlines_.emplace(*hairlineTarget_, colour.rgb());
  }

  void Path(std::span<const PixelPoint> points, bool closed, int) override {
    if (Stopped()) return;
    // The array is reused from path to path, and up to 80 points need no heap allocation.
    points_.resize(static_cast<qsizetype>(points.size()));
    std::transform(points.begin(), points.end(), points_.begin(), [](PixelPoint p) { return QPointF(p.x, p.y); });
    if (hairlines_) {
      // The raster writes device pixels and knows nothing of the painter's transform, so it has to
      // be applied here.
      for (QPointF& point : points_) point = toDevice_.map(point);
      // Polyline joins only consecutive points, so a closed path repeats its first point to get
      // the last side.
      if (closed && !points_.isEmpty()) {
        const QPointF start = points_.front();  // a copy: appending may move the array
        points_.append(start);
      }
      hairlines_->Polyline(points_.data(), static_cast<int>(points_.size()));
      return;
    }
    if (closed)
      painter_.drawPolygon(points_.data(), static_cast<int>(points_.size()));
    else
      painter_.drawPolyline(points_.data(), static_cast<int>(points_.size()));
  }

  // A filled circle stroked in its own colour is a disc half the pen wider,
  // which fills without a stroke in half the time.
  void Circle(PixelPoint centre, double radius, int) override {
    if (Stopped()) return;
    if (discPadding_ < 0) {
      painter_.drawEllipse(QPointF(centre.x, centre.y), radius, radius);
      return;
    }
    painter_.setPen(Qt::NoPen);
    painter_.drawEllipse(QPointF(centre.x, centre.y), radius + discPadding_, radius + discPadding_);
    // Paths later in the same role still need the pen for their strokes.
    painter_.setPen(pen_);
  }

 private:
  // Polled once per shape: after a stop the drawing function still runs to its end, but its
  // remaining shapes are dropped. Relaxed order suffices because the flag guards no other data. A
  // null pointer means the drawing cannot be stopped.
  bool Stopped() const { return stop_ && stop_->load(std::memory_order_relaxed); }

  QPainter& painter_;
  const std::atomic<bool>* stop_;
  QImage* hairlineTarget_;
  QTransform toDevice_;
  std::optional<HairlineRaster> hairlines_;  // for the role's strokes when they are hairlines
  QPen pen_;
  double discPadding_ = -1;  // negative for circles that are only stroked
  QVarLengthArray<QPointF, 80> points_;
};

// The largest picture we render: 16384 x 16384 pixels of 4 bytes is 1 GiB.
constexpr int MaximumSide = 16384;

}  // namespace

void PaintDrawing(QPainter& painter, double width, double height, const DrawingFunction& draw,
                  const std::atomic<bool>* stop) {
  // The canvas changes pen and brush, and the render hint is set below; saving and restoring keeps
  // all of these from leaking to the caller.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  PainterCanvas canvas(painter, stop);
  draw(canvas, width, height);
  painter.restore();
}

void PaintStereonet(QPainter& painter, const StereonetPicture& picture, const StereonetFrame& frame,
                    StereonetLayer layer, const std::atomic<bool>* stop) {
  // The frame already fixes size and position, so the lambda ignores the canvas size and zeros do.
  PaintDrawing(
      painter, 0, 0,
      [&](StereonetCanvas& canvas, double, double) { DrawStereonet(picture, frame, layer, canvas); }, stop);
}

QImage RenderDrawing(QSize size, const DrawingFunction& draw) {
  // isEmpty also catches negative sides. The limit applies to each side, so 16385 x 1 is refused
  // too.
  if (size.isEmpty() || size.width() > MaximumSide || size.height() > MaximumSide) return {};
  // HairlineRaster accepts this format, so one-pixel strokes take the direct route here.
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  // A new QImage has uninitialised pixels, and the blending reads what is already there.
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintDrawing(painter, size.width(), size.height(), draw);
  return image;
}

QImage RenderStereonet(const StereonetPicture& picture, QSize size) {
  return RenderDrawing(size, StereonetDrawingOf(picture));
}

bool EncodeDrawingPng(const DrawingFunction& draw, QSize size, std::string& bytes) {
  const QImage image = RenderDrawing(size, draw);
  if (image.isNull()) return false;
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return false;
  // Reached only after a successful encoding, so on failure the caller's bytes keep their old
  // content. The explicit size matters because PNG data contains zero bytes.
  bytes.assign(encoded.constData(), static_cast<std::size_t>(encoded.size()));
  return true;
}

bool EncodeStereonetPng(const StereonetPicture& picture, QSize size, std::string& bytes) {
  return EncodeDrawingPng(StereonetDrawingOf(picture), size, bytes);
}

}  // namespace kelvane
