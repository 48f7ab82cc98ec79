#pragma once
// A figure of the analysis (a net or the Mohr diagram) in a widget. The
// figure is rendered into an image only when it or the widget's size
// changes; a paint event copies the image.

#include <QImage>
#include <QWidget>
#include <functional>

#include "stereonet/StereonetSvg.h"

namespace kelvane {

class FigureView : public QWidget {
  Q_OBJECT
 public:
  explicit FigureView(QWidget* parent = nullptr);

  void SetFigure(DrawingFunction draw);
  // How often the figure has been rendered into the image.
  int RenderCount() const { return renders_; }

  QSize sizeHint() const override { return {360, 360}; }

 signals:
  // A left click, in the widget's pixels.
  void Clicked(QPointF position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  DrawingFunction draw_;
  QImage image_;
  bool imageValid_ = false;
  int renders_ = 0;
};

}  // namespace kelvane
