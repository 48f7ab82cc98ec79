#include "app/StereonetView.h"

#include <QItemSelection>
#include <QMouseEvent>
#include <QPainter>

#include "stereonet/raster/StereonetRaster.h"

namespace kelvane {

StereonetView::StereonetView(QWidget* parent) : QWidget(parent) {
  setObjectName("Stereonet");
  setMinimumSize(120, 120);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the pixmap covers every pixel
}

void StereonetView::SetPicture(StereonetPicture picture) {
  picture_ = std::move(picture);
  baseValid_ = shownValid_ = false;
  update();
}

void StereonetView::SetHighlighted(std::set<int> recordNumbers) {
  if (recordNumbers == picture_.Highlighted()) return;
  picture_.SetHighlighted(std::move(recordNumbers));
  shownValid_ = false;
  update();
}

StereonetFrame StereonetView::Frame() const { return StereonetFrame::Fit(width(), height()); }

void StereonetView::RenderBase() {
  const qreal ratio = devicePixelRatioF();
  base_ = QPixmap(size() * ratio);
  base_.setDevicePixelRatio(ratio);
  base_.fill(Qt::white);
  QPainter painter(&base_);
  PaintStereonet(painter, picture_, Frame(), StereonetLayer::Base);
  baseValid_ = true;
  shownValid_ = false;
  ++baseRenders_;
}

void StereonetView::ComposeHighlights() {
  shown_ = base_;
  if (!picture_.Highlighted().empty()) {
    QPainter painter(&shown_);
    PaintStereonet(painter, picture_, Frame(), StereonetLayer::Highlights);
  }
  shownValid_ = true;
}

void StereonetView::paintEvent(QPaintEvent*) {
  if (!baseValid_) RenderBase();
  if (!shownValid_) ComposeHighlights();
  QPainter(this).drawPixmap(0, 0, shown_);
}

void StereonetView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  baseValid_ = shownValid_ = false;
}

void StereonetView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const StereonetFrame frame = Frame();
  const QPointF position = event->position();
  const auto record = picture_.RecordNear(frame.ToPicture({position.x(), position.y()}), PickDistance / frame.radius);
  if (record) emit RecordClicked(*record);
}

std::set<int> SelectedRecords(const QItemSelection& selection, int faultCount) {
  std::set<int> records;
  for (const QItemSelectionRange& range : selection) {
    const int last = std::min(range.bottom() + 1, faultCount);
    for (int record = range.top() + 1; record <= last; ++record) records.insert(record);
  }
  return records;
}

}  // namespace kelvane
