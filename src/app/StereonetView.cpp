#include "app/StereonetView.h"

#include <QItemSelection>
#include <QMouseEvent>
#include <QPainter>

#include "stereonet/raster/StereonetRaster.h"

namespace kelvane {

StereonetView::StereonetView(const FaultDocument& document, QWidget* parent) : QWidget(parent), document_(document) {
  setObjectName("Stereonet");
  setMinimumSize(120, 120);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the image covers every pixel
}

void StereonetView::Reload(const StereonetSettings& settings) {
  settings_ = settings;
  picture_.reset();
  baseValid_ = shownValid_ = false;
  update();
}

const StereonetPicture& StereonetView::Picture() {
  if (!picture_) {
    picture_.emplace(document_.Records(), document_.FaultCount(), settings_);
    picture_->SetHighlighted(highlighted_);
  }
  return *picture_;
}

void StereonetView::SetHighlighted(std::set<int> recordNumbers) {
  if (recordNumbers == highlighted_) return;
  highlighted_ = std::move(recordNumbers);
  if (picture_) picture_->SetHighlighted(highlighted_);
  shownValid_ = false;
  update();
}

StereonetFrame StereonetView::Frame() const { return StereonetFrame::Fit(width(), height()); }

void StereonetView::RenderBase() {
  const qreal ratio = devicePixelRatioF();
  base_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
  base_.setDevicePixelRatio(ratio);
  base_.fill(Qt::white);
  QPainter painter(&base_);
  PaintStereonet(painter, Picture(), Frame(), StereonetLayer::Base);
  baseValid_ = true;
  shownValid_ = false;
  ++baseRenders_;
}

void StereonetView::ComposeHighlights() {
  shown_ = base_;
  if (!highlighted_.empty()) {
    QPainter painter(&shown_);
    PaintStereonet(painter, Picture(), Frame(), StereonetLayer::Highlights);
  }
  shownValid_ = true;
}

void StereonetView::paintEvent(QPaintEvent*) {
  if (!baseValid_) RenderBase();
  if (!shownValid_) ComposeHighlights();
  QPainter(this).drawImage(0, 0, shown_);
}

void StereonetView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  baseValid_ = shownValid_ = false;
}

void StereonetView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const StereonetFrame frame = Frame();
  const QPointF position = event->position();
  const auto record = Picture().RecordNear(frame.ToPicture({position.x(), position.y()}), PickDistance / frame.radius);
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
