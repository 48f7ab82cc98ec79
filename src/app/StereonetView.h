#pragma once
// The stereonet beside the grid. Its picture is built from the document's
// records when first needed after a load, so a hidden view costs a load
// nothing. The base layer (net and every record) is rendered into an image
// only for a new picture or a new size; highlights are painted over a copy
// of it when they change; a paint event only copies the result, so
// scrolling the grid or moving the window costs nothing. The layers are
// images, into which thin curves are drawn fastest.

#include <QImage>
#include <QWidget>
#include <optional>
#include <set>

#include "document/FaultDocument.h"
#include "stereonet/StereonetDrawing.h"

class QItemSelection;

namespace kelvane {

class StereonetView : public QWidget {
  Q_OBJECT
 public:
  // How near, in pixels, a click must fall to a curve or a point to pick its record.
  static constexpr double PickDistance = 5;

  StereonetView(const FaultDocument& document, QWidget* parent = nullptr);

  // After a load or a change of settings: the picture is built again when next needed.
  void Reload(const StereonetSettings& settings);
  const StereonetSettings& Settings() const { return settings_; }
  // The picture of the document's records as last reloaded, highlights included.
  const StereonetPicture& Picture();
  void SetHighlighted(std::set<int> recordNumbers);

  // How often the base layer has been rendered into the cache.
  int BaseRenderCount() const { return baseRenders_; }

  QSize sizeHint() const override { return {320, 320}; }

 signals:
  // A click near a plotted record.
  void RecordClicked(int recordNumber);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  StereonetFrame Frame() const;
  void RenderBase();
  void ComposeHighlights();

  const FaultDocument& document_;
  StereonetSettings settings_;
  std::set<int> highlighted_;
  std::optional<StereonetPicture> picture_;  // nothing until needed after a reload
  QImage base_;
  QImage shown_;  // the base with the highlights over it
  bool baseValid_ = false;
  bool shownValid_ = false;
  int baseRenders_ = 0;
};

// The record numbers of the grid rows in `selection` (row r of the model is
// record r + 1), leaving out the rows past the last of `faultCount` records.
std::set<int> SelectedRecords(const QItemSelection& selection, int faultCount);

}  // namespace kelvane
