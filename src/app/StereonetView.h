#pragma once
// The stereonet beside the grid. It follows the window's DocumentChanged
// signal and its View menu's settings. The net is built and drawn off the
// window's thread (LatestJob: the newest request wins), so the grid shows a
// new file at once and the net follows when it is ready; until then the
// view shows white, or during a resize the last net scaled to the new size.
// A drawing renders the base layer (net and every record) only for a new
// picture or a new size and paints the highlights over a copy of it; a paint
// event only copies the result, so scrolling the grid or moving the window
// costs nothing. A hidden view draws nothing.

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <set>

#include "app/LatestJob.h"
#include "document/FaultDocument.h"
#include "stereonet/StereonetDrawing.h"

class QItemSelection;
class QPainter;

namespace kelvane {

class StereonetView : public QWidget {
  Q_OBJECT
 public:
  // How near, in pixels, a click must fall to a curve or a point to pick its record.
  static constexpr double PickDistance = 5;

  StereonetView(const FaultDocument& document, QWidget* parent = nullptr);

  // New settings: the net is built and drawn again.
  void SetSettings(const StereonetSettings& settings);
  const StereonetSettings& Settings() const { return settings_; }
  // The picture of the document's records under the settings, highlights
  // included; built here at once when the drawing has not delivered it yet.
  const StereonetPicture& Picture();
  void SetHighlighted(std::set<int> recordNumbers);

  // A drawing runs or waits off the window's thread.
  bool Drawing() const { return job_.Busy(); }
  // How often the base layer has been rendered.
  int BaseRenderCount() const { return baseRenders_; }

  QSize sizeHint() const override { return {320, 320}; }

 public slots:
  // The document's records changed: the net follows.
  void DocumentChanged();

 signals:
  // A click near a plotted record.
  void RecordClicked(int recordNumber);
  // What the view shows is the current net, highlights included.
  void Drawn();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // What a drawing is for: a picture, its highlights and a size in device pixels.
  struct Version {
    int picture = 0;
    int highlights = 0;
    QSize pixels;
    bool operator==(const Version&) const = default;
  };

  void PaintNet(QPainter& painter);
  StereonetFrame Frame() const;
  QSize PixelSize() const;
  // Starts drawing the view as it now stands, unless that is shown or under way.
  void RequestDrawing();
  // The picture is out of date: a new document or new settings.
  void NewPicture();

  const FaultDocument& document_;
  StereonetSettings settings_;
  std::set<int> highlighted_;
  Version current_;
  std::optional<StereonetPicture> picture_;  // once built, here or by a drawing
  QImage base_;                              // the base layer of picture_ at baseVersion_'s size
  Version baseVersion_;
  QImage shown_;  // the base with the highlights over it
  Version shownVersion_{-1, 0, {}};  // nothing shown yet
  Version requested_{-1, 0, {}};
  LatestJob job_{QStringLiteral("Cannot draw the stereonet")};
  int baseRenders_ = 0;
};

// The record numbers of the grid rows in `selection` (row r of the model is
// record r + 1), leaving out the rows past the last of `faultCount` records.
std::set<int> SelectedRecords(const QItemSelection& selection, int faultCount);

}  // namespace kelvane
