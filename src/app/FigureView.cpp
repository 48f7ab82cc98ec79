/*
 * Each paint asks for a rendering and then draws the image at hand, so a new figure or size only
 * has to schedule a paint. A number counted up with each figure tells whether the image, or the
 * request under way, is still current. The worker uses only its captured copies; the members
 * change on the window's thread, at delivery.
 */
#include "app/FigureView.h"

#include <QMouseEvent>
#include <QPainter>

#include "stereonet/raster/StereonetRaster.h"

namespace kelvane {

FigureView::FigureView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(160, 120);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the image covers every pixel
}

void FigureView::SetFigure(DrawingFunction draw) {
  draw_ = std::move(draw);
  ++figure_;
  update();
}

void FigureView::RequestRendering() {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = size() * ratio;
  const bool current = imageFigure_ == figure_ && image_.size() == pixels;
  // Without the last test a repaint during a rendering would start it over, since Start cancels
  // the running request.
  if (current || pixels.isEmpty() || (requestedFigure_ == figure_ && requestedSize_ == pixels && job_.Busy())) return;
  requestedFigure_ = figure_;
  requestedSize_ = pixels;
  job_.Start([this, draw = draw_, figure = figure_, pixels, ratio, logical = size()](
                 const std::atomic<bool>& stop) -> std::function<void()> {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    if (draw) {
      QPainter painter(&image);
      PaintDrawing(painter, logical.width(), logical.height(), draw, &stop);
    }
    // A stopped drawing may be incomplete, so it gives no image.
    if (stop) return {};
    return [this, image, figure] {
      image_ = image;
      imageFigure_ = figure;
      ++renders_;
      update();
      // The figure or the size may have changed during the rendering; the paint scheduled above
      // then requests the next one.
      if (imageFigure_ == figure_ && image_.size() == size() * devicePixelRatioF()) emit Rendered();
    };
  });
}

void FigureView::paintEvent(QPaintEvent*) {
  RequestRendering();
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // The last image, scaled to the widget until the new one is rendered.
  if (!image_.isNull()) painter.drawImage(rect(), image_);
}

void FigureView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  update();
}

void FigureView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  emit Clicked(event->position());
}

}  // namespace kelvane
