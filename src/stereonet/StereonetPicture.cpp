/*
 * Projects the fault records once, at construction, and answers queries from the result. The
 * constructor fills a Plotted with the net and one entry per valid plane, then stores it;
 * PlaneCount and RecordNear walk those entries. Positions are in primitive radii, so picking does
 * not depend on the size in pixels.
 */
#include "stereonet/StereonetPicture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kinematics/SlipVector.h"

namespace kelvane {
namespace {

// Meridians (planes striking north-south) and parallels (cones about the
// north-south line) every 10 degrees, the two diameters included.
std::vector<PlotPath> TenDegreeNet(ProjectionKind projection) {
  std::vector<PlotPath> paths;
  for (int dip = 10; dip <= 90; dip += 10) {
    paths.push_back(GreatCircle(90, dip, projection));
    // Dip 90 is skipped here because both dip directions give the same north-south diameter.
    if (dip < 90) paths.push_back(GreatCircle(270, dip, projection));
  }
  // The cone of 90 degrees is the east-west diameter; 0 and 180 would shrink to points.
  for (int cone = 10; cone < 180; cone += 10) paths.push_back(ConeCircle(0, cone, projection));
  return paths;
}

PlottedRecord PlotRecord(const Tdata& record, int number, ProjectionKind projection) {
  PlottedRecord plotted;
  plotted.recordNumber = number;
  plotted.greatCircle = GreatCircle(record.DipDirection, record.Dip, projection);
  if (!record.StriaeValid) return plotted;
  plotted.striae = ProjectLine(record.StriaeTrend, record.StriaePlunge, projection);
  const auto azimuth = HangingWallAzimuth(SlipPlaneOf(record), record.StriaeTrend, record.StriaePlunge, record.Sense);
  if (azimuth) {
    // Azimuth runs clockwise from north and x points east, so the sine gives x: 90 degrees becomes
    // (1, 0).
    const double a = *azimuth * std::numbers::pi / 180.0;
    plotted.movement = PlotPoint{static_cast<float>(std::sin(a)), static_cast<float>(std::cos(a))};
  }
  return plotted;
}

double DistanceSquared(PlotPoint a, PlotPoint b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

double DistanceSquaredToSegment(PlotPoint p, PlotPoint a, PlotPoint b) {
  const double ax = b.x - a.x, ay = b.y - a.y;
  const double length2 = ax * ax + ay * ay;
  // How far along the segment the nearest point lies, clamped so that past an end the end itself
  // counts. A segment of no length falls back to `a`.
  const double t = length2 > 0 ? std::clamp(((p.x - a.x) * ax + (p.y - a.y) * ay) / length2, 0.0, 1.0) : 0.0;
  const double dx = a.x + t * ax - p.x, dy = a.y + t * ay - p.y;
  return dx * dx + dy * dy;
}

double DistanceSquaredToRecord(PlotPoint p, const PlottedRecord& record) {
  // A horizontal plane has no curve, so only its striae can be hit; with neither, the distance
  // stays infinite.
  double best = record.striae ? DistanceSquared(p, *record.striae) : INFINITY;
  const PlotPath& curve = record.greatCircle;
  for (std::size_t i = 1; i < curve.size(); ++i) best = std::min(best, DistanceSquaredToSegment(p, curve[i - 1], curve[i]));
  return best;
}

}  // namespace

StereonetPicture::StereonetPicture(const StereonetSettings& settings)
    : StereonetPicture(RecordTable(), 0, settings) {}

StereonetPicture::StereonetPicture(const RecordTable& records, int faultCount, const StereonetSettings& settings)
    : settings_(settings) {
  auto plotted = std::make_shared<Plotted>();
  if (settings_.showNet) plotted->netPaths = TenDegreeNet(settings_.projection);
  for (int i = 1; i <= faultCount; ++i) {
    // Skipped records still use up their number, so recordNumber is not an index into this list.
    if (records[i].PlaneValid) plotted->records.push_back(PlotRecord(records[i], i, settings_.projection));
  }
  plotted_ = std::move(plotted);
}

int StereonetPicture::PlaneCount() const {
  return static_cast<int>(std::count_if(Records().begin(), Records().end(),
                                        [](const PlottedRecord& r) { return !r.greatCircle.empty(); }));
}

std::optional<int> StereonetPicture::RecordNear(PlotPoint position, double tolerance) const {
  std::optional<int> nearest;
  double best = tolerance * tolerance;
  for (const PlottedRecord& record : Records()) {
    const double d = DistanceSquaredToRecord(position, record);
    // The second test accepts a first record exactly at the tolerance, so a direct hit counts even
    // with tolerance 0. On a later tie the earlier record stays.
    if (d < best || (!nearest && d == best)) {
      best = d;
      nearest = record.recordNumber;
    }
  }
  return nearest;
}

}  // namespace kelvane
