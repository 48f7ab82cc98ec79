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
  imageValid_ = false;
  update();
}

void FigureView::paintEvent(QPaintEvent*) {
  if (!imageValid_) {
    const qreal ratio = devicePixelRatioF();
    image_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(ratio);
    image_.fill(Qt::white);
    if (draw_) {
      QPainter painter(&image_);
      PaintDrawing(painter, width(), height(), draw_);
    }
    imageValid_ = true;
    ++renders_;
  }
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

void FigureView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  imageValid_ = false;
}

void FigureView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  emit Clicked(event->position());
}

}  // namespace kelvane
