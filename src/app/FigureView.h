#pragma once
// A figure of the analysis (a net or the Mohr diagram) in a widget. The
// figure is rendered into an image off the window's thread (LatestJob: the
// newest request wins) whenever it or the widget's size changes; until the
// new image is ready the last one is shown, scaled to the widget. A paint
// event copies the image.

#include <QImage>
#include <QWidget>
#include <functional>

#include "app/LatestJob.h"
#include "stereonet/StereonetSvg.h"

namespace kelvane {

class FigureView : public QWidget {
  Q_OBJECT
 public:
  explicit FigureView(QWidget* parent = nullptr);

  void SetFigure(DrawingFunction draw);
  // How often the figure has been rendered into the image.
  int RenderCount() const { return renders_; }
  // A rendering runs or waits.
  bool Rendering() const { return job_.Busy(); }

  QSize sizeHint() const override { return {360, 360}; }

 signals:
  // A left click, in the widget's pixels.
  void Clicked(QPointF position);
  // The image shown is the current figure at the current size.
  void Rendered();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // Starts rendering the figure at the widget's size, unless that is shown or under way.
  void RequestRendering();

  DrawingFunction draw_;
  QImage image_;
  int figure_ = 0;        // counts the figures set
  int imageFigure_ = -1;  // the figure the image shows
  int requestedFigure_ = -1;
  QSize requestedSize_;
  LatestJob job_{QStringLiteral("Cannot draw the figure")};
  int renders_ = 0;
};

}  // namespace kelvane
