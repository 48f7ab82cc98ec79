#pragma once
// What the stereonet shows for a loaded record table: per record its great
// circle, its striae point and the hanging wall's movement there, plus the
// net. Built once per load (or change of settings); highlights change
// without a rebuild. Copies share the plotted curves, which never change
// once built, so a copy costs little and may be drawn on another thread
// while the original's highlights change. Positions are in primitive radii
// (see Projection.h).

#include <memory>

#include <optional>
#include <set>
#include <vector>

#include "records/Tdata.h"
#include "stereonet/Projection.h"

namespace kelvane {

struct StereonetSettings {
  ProjectionKind projection = ProjectionKind::EqualArea;
  bool showNet = true;  // the 10-degree net
};

struct PlottedRecord {
  int recordNumber = 0;    // the record's row in the grid
  PlotPath greatCircle;    // empty for a horizontal plane
  std::optional<PlotPoint> striae;
  // Unit direction in the picture (x east, y north) of the hanging wall's
  // movement, drawn from the striae point; only with a striae point.
  std::optional<PlotPoint> movement;
};

class StereonetPicture {
 public:
  // An empty net: no records.
  explicit StereonetPicture(const StereonetSettings& settings = {});
  // Every record of 1..faultCount whose plane was read; its striae when they were read.
  StereonetPicture(const RecordTable& records, int faultCount, const StereonetSettings& settings);

  const StereonetSettings& Settings() const { return settings_; }
  const std::vector<PlottedRecord>& Records() const { return plotted_->records; }
  // Meridians and parallels every 10 degrees; empty when the net is off.
  const std::vector<PlotPath>& NetPaths() const { return plotted_->netPaths; }
  // How many great circles the picture holds.
  int PlaneCount() const;

  void SetHighlighted(std::set<int> recordNumbers) { highlighted_ = std::move(recordNumbers); }
  const std::set<int>& Highlighted() const { return highlighted_; }
  bool IsHighlighted(int recordNumber) const { return highlighted_.count(recordNumber) > 0; }

  // The record whose striae point or great circle passes nearest to
  // `position`, if within `tolerance` (primitive radii); on a tie the lower
  // record number.
  std::optional<int> RecordNear(PlotPoint position, double tolerance) const;

 private:
  struct Plotted {
    std::vector<PlottedRecord> records;
    std::vector<PlotPath> netPaths;
  };

  StereonetSettings settings_;
  std::shared_ptr<const Plotted> plotted_;
  std::set<int> highlighted_;
};

}  // namespace kelvane
