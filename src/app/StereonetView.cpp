/*
 * Draws the net of a document's records and turns clicks into record numbers. A paint event calls
 * RequestDrawing, which hands copies of the view's state to job_; the work there builds the
 * picture if need be, renders the base and paints the highlights, and the function it returns
 * stores the results in the view. current_ is what should be shown and shownVersion_ what is, so
 * comparing them tells whether to draw, to copy or to scale. A change raises a counter in current_
 * and calls update(), and the next paint event starts the drawing.
 */
#include "app/StereonetView.h"

#include <QItemSelection>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "stereonet/raster/StereonetRaster.h"

namespace kelvane {

namespace {

// Renders the base layer of `picture` into a new white image; a null image
// when `stop` is set before it is finished.
QImage RenderBase(const StereonetPicture& picture, QSize pixels, qreal ratio, const std::atomic<bool>& stop) {
  QImage base(pixels, QImage::Format_ARGB32_Premultiplied);
  base.setDevicePixelRatio(ratio);
  base.fill(Qt::white);
  {
    // The inner scope ends the painter before the image is handed on.
    QPainter painter(&base);
    PaintStereonet(painter, picture, StereonetFrame::Fit(pixels.width() / ratio, pixels.height() / ratio),
                   StereonetLayer::Base, &stop);
  }
  return stop ? QImage() : base;
}

}  // namespace

// Only a reference to the document is kept, so the document must outlive the view.
StereonetView::StereonetView(const FaultDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
  setObjectName("Stereonet");
  setMinimumSize(120, 120);
  setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted
  setFocusPolicy(Qt::StrongFocus);        // a pane the keyboard reaches (F6, Tab)
}

void StereonetView::NewPicture() {
  // A drawing of the old picture that still delivers is refused by this number.
  ++current_.picture;
  picture_.reset();
  base_ = QImage();
  job_.Cancel();
  update();
}

void StereonetView::DocumentChanged() { NewPicture(); }

void StereonetView::SetSettings(const StereonetSettings& settings) {
  settings_ = settings;
  NewPicture();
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
  // Only the highlight counter moves, so the next drawing can reuse the base layer and repaint
  // just the highlights.
  ++current_.highlights;
  update();
}

StereonetFrame StereonetView::Frame() const { return StereonetFrame::Fit(width(), height()); }

// Rounded to whole device pixels: 301 wide at a ratio of 1.5 gives 452.
QSize StereonetView::PixelSize() const { return (QSizeF(size()) * devicePixelRatioF()).toSize(); }

void StereonetView::RequestDrawing() {
  current_.pixels = PixelSize();
  // An empty view, a net already shown and a request under way start nothing. The Busy() test lets
  // the same version be asked for again when its job has ended without a result.
  if (current_.pixels.isEmpty() || shownVersion_ == current_ || (requested_ == current_ && job_.Busy())) return;
  requested_ = current_;

  // The drawing gets copies: the view's state may change while it runs.
  std::optional<StereonetPicture> picture = picture_;
  const bool baseFits = !base_.isNull() && baseVersion_.picture == current_.picture && baseVersion_.pixels == current_.pixels;
  job_.Start([this, version = current_, picture = std::move(picture), records = document_.SharedRecords(),
              faultCount = document_.FaultCount(), settings = settings_, highlighted = highlighted_,
              base = baseFits ? base_ : QImage(), ratio = devicePixelRatioF()](const std::atomic<bool>& stop) mutable
             -> std::function<void()> {
    const bool built = !picture;
    if (built) {
      picture.emplace(*records, faultCount, settings);
      picture->SetHighlighted(std::move(highlighted));
    }
    const bool rendered = base.isNull();
    if (rendered) base = RenderBase(*picture, version.pixels, ratio, stop);
    if (stop) return {};
    // The two images share pixels until the painter writes to `shown`, which then gets its own;
    // `base` stays free of highlights for the next drawing.
    QImage shown = base;
    if (!picture->Highlighted().empty()) {
      QPainter painter(&shown);
      PaintStereonet(painter, *picture, StereonetFrame::Fit(version.pixels.width() / ratio, version.pixels.height() / ratio),
                     StereonetLayer::Highlights, &stop);
    }
    return [this, version, built, rendered, picture = std::move(*picture), base, shown]() mutable {
      // Only another picture is refused. A result for an older size or older highlights is still
      // taken, as PaintNet can show it scaled until the next one comes.
      if (version.picture != current_.picture) return;
      // Picture() may have built one in the meantime, and that one stays. The highlights may have
      // changed since they were copied, so the current ones are set again.
      if (built && !picture_) {
        picture_ = std::move(picture);
        picture_->SetHighlighted(highlighted_);
      }
      if (rendered) ++baseRenders_;
      base_ = std::move(base);
      baseVersion_ = version;
      shown_ = std::move(shown);
      shownVersion_ = version;
      update();
      if (shownVersion_ == current_) emit Drawn();
    };
  });
}

void StereonetView::paintEvent(QPaintEvent*) {
  RequestDrawing();
  QPainter painter(this);
  PaintNet(painter);
  if (hasFocus()) {  // the pane that has the keyboard says so
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
  }
}

void StereonetView::PaintNet(QPainter& painter) {
  if (shownVersion_ == current_) {
    painter.drawImage(0, 0, shown_);
    return;
  }
  painter.fillRect(rect(), Qt::white);
  if (shown_.isNull() || shownVersion_.picture != current_.picture) return;
  // The last net of this picture, scaled so its primitive covers the new one, until the new one is drawn.
  const QSizeF shownSize = QSizeF(shown_.size()) / shown_.devicePixelRatio();
  const StereonetFrame was = StereonetFrame::Fit(shownSize.width(), shownSize.height()), now = Frame();
  // Taking the old centre times the scale from the new centre lays one centre on the other: from
  // radius 100 to 150 the scale is 1.5, and an old centre at 120 lies 180 into the scaled image.
  const double scale = now.radius / was.radius;
  painter.drawImage(QRectF(now.centre.x - was.centre.x * scale, now.centre.y - was.centre.y * scale,
                           shownSize.width() * scale, shownSize.height() * scale),
                    shown_);
}

void StereonetView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const StereonetFrame frame = Frame();
  const QPointF position = event->position();
  // The distance is divided by the radius to match the picture's units: at a radius of 200, 5
  // pixels become 0.025.
  const auto record = Picture().RecordNear(frame.ToPicture({position.x(), position.y()}), PickDistance / frame.radius);
  if (record) emit RecordClicked(*record);
}

std::set<int> SelectedRecords(const QItemSelection& selection, int faultCount) {
  std::set<int> records;
  for (const QItemSelectionRange& range : selection) {
    // With 10 records, selected rows 7 to 12 give records 8, 9 and 10.
    const int last = std::min(range.bottom() + 1, faultCount);
    for (int record = range.top() + 1; record <= last; ++record) records.insert(record);
  }
  return records;
}

}  // namespace kelvane
