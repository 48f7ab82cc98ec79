#include "stereonet/raster/StereonetRaster.h"

#include <QBuffer>
#include <QColor>
#include <QPen>
#include <QPointF>
#include <QVarLengthArray>
#include <algorithm>
#include <cctype>

#include <optional>

#include "files/AtomicFile.h"
#include "files/FileReading.h"
#include "stereonet/StereonetSvg.h"
#include "stereonet/raster/HairlineRaster.h"

namespace kelvane {
namespace {

// The image under the painter when hairlines may go straight into its
// pixels: nothing between them but a scale and a shift, no clip, plain paint.
QImage* HairlineTarget(QPainter& painter) {
  QPaintDevice* device = painter.device();
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const bool plain = !painter.hasClipping() && painter.opacity() == 1 &&
                     painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                     painter.deviceTransform().type() <= QTransform::TxScale;
  return plain && HairlineRaster::Writes(*image) ? image : nullptr;
}

class PainterCanvas : public StereonetCanvas {
 public:
  explicit PainterCanvas(QPainter& painter)
      : painter_(painter), hairlineTarget_(HairlineTarget(painter)), toDevice_(painter.deviceTransform()) {}

  void BeginRole(std::string_view, const StereonetPaint& paint) override {
    const QColor colour = QColor::fromRgb(static_cast<QRgb>(paint.stroke));
    pen_ = QPen(colour, paint.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter_.setPen(pen_);
    painter_.setBrush(paint.filled ? QBrush(colour) : QBrush(Qt::NoBrush));
    discPadding_ = paint.filled ? paint.width / 2 : -1;
    hairlines_.reset();
    if (hairlineTarget_ && !paint.filled && paint.width == 1) hairlines_.emplace(*hairlineTarget_, colour.rgb());
  }

  void Path(std::span<const PixelPoint> points, bool closed, int) override {
    points_.resize(static_cast<qsizetype>(points.size()));
    std::transform(points.begin(), points.end(), points_.begin(), [](PixelPoint p) { return QPointF(p.x, p.y); });
    if (hairlines_) {
      for (QPointF& point : points_) point = toDevice_.map(point);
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
    if (discPadding_ < 0) {
      painter_.drawEllipse(QPointF(centre.x, centre.y), radius, radius);
      return;
    }
    painter_.setPen(Qt::NoPen);
    painter_.drawEllipse(QPointF(centre.x, centre.y), radius + discPadding_, radius + discPadding_);
    painter_.setPen(pen_);
  }

 private:
  QPainter& painter_;
  QImage* hairlineTarget_;
  QTransform toDevice_;
  std::optional<HairlineRaster> hairlines_;  // for the role's strokes when they are hairlines
  QPen pen_;
  double discPadding_ = -1;  // negative for circles that are only stroked
  QVarLengthArray<QPointF, 80> points_;
};

// The largest picture we render: 16384 x 16384 pixels of 4 bytes is 1 GiB.
constexpr int MaximumSide = 16384;

std::string LowerExtension(const std::string& path) {
  const std::string name = FileNameOf(path);
  const auto dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

void PaintDrawing(QPainter& painter, double width, double height, const DrawingFunction& draw) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  PainterCanvas canvas(painter);
  draw(canvas, width, height);
  painter.restore();
}

void PaintStereonet(QPainter& painter, const StereonetPicture& picture, const StereonetFrame& frame,
                    StereonetLayer layer) {
  PaintDrawing(painter, 0, 0, [&](StereonetCanvas& canvas, double, double) { DrawStereonet(picture, frame, layer, canvas); });
}

QImage RenderDrawing(QSize size, const DrawingFunction& draw) {
  if (size.isEmpty() || size.width() > MaximumSide || size.height() > MaximumSide) return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintDrawing(painter, size.width(), size.height(), draw);
  return image;
}

QImage RenderStereonet(const StereonetPicture& picture, QSize size) {
  return RenderDrawing(size, [&](StereonetCanvas& canvas, double width, double height) {
    DrawStereonet(picture, StereonetFrame::Fit(width, height), canvas);
  });
}

namespace {

bool EncodePng(const QImage& image, std::string& bytes) {
  if (image.isNull()) return false;
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return false;
  bytes.assign(encoded.constData(), static_cast<std::size_t>(encoded.size()));
  return true;
}

bool WritePng(const std::string& path, const QImage& image, QSize size, std::string& error) {
  std::string bytes;
  if (!EncodePng(image, bytes)) {
    error = "Cannot write the file " + FileNameOf(path) + ": the picture cannot be drawn at " +
            std::to_string(size.width()) + " x " + std::to_string(size.height()) + " pixels";
    return false;
  }
  return WriteFileAtomically(path, bytes, error);
}

}  // namespace

bool EncodeStereonetPng(const StereonetPicture& picture, QSize size, std::string& bytes) {
  return EncodePng(RenderStereonet(picture, size), bytes);
}

bool WriteStereonetPng(const std::string& path, const StereonetPicture& picture, QSize size, std::string& error) {
  return WritePng(path, RenderStereonet(picture, size), size, error);
}

bool ExportDrawing(const std::string& path, QSize size, const DrawingFunction& draw, std::string_view figure,
                   std::string& error) {
  const std::string extension = LowerExtension(path);
  if (extension == ".png") return WritePng(path, RenderDrawing(size, draw), size, error);
  if (extension == ".svg") {
    if (size.isEmpty()) {
      error = "Cannot write the file " + FileNameOf(path) + ": the picture has no size";
      return false;
    }
    return WriteFileAtomically(path, SvgDrawing(size.width(), size.height(), draw), error);
  }
  error = "Cannot write the file " + FileNameOf(path) + ": the " + std::string(figure) + " is written as .svg or .png";
  return false;
}

bool ExportStereonet(const std::string& path, const StereonetPicture& picture, QSize size, std::string& error) {
  return ExportDrawing(
      path, size,
      [&](StereonetCanvas& canvas, double width, double height) {
        DrawStereonet(picture, StereonetFrame::Fit(width, height), canvas);
      },
      "stereonet", error);
}

}  // namespace kelvane
