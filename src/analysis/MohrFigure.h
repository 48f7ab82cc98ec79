#pragma once
// The Mohr diagram drawn: normal stress to the right (sigma3 = 0 at the
// left, sigma1 = 1 at the right), shear stress upward, the three half
// circles, ticks at sigma3, sigma2 (phi) and sigma1 marked with their
// names and at the shear of 0.5, the axes' names, and one dot per fault
// coloured by its misfit; above it a legend (method, n, phi and R, the
// misfit colours). Drawn onto any StereonetCanvas, its text in strokes.

#include <optional>
#include <set>

#include "analysis/FigureLegend.h"
#include "analysis/StressAnalysis.h"
#include "stereonet/StereonetDrawing.h"

namespace kelvane {

struct MohrFigure {
  MohrData data;
  double phi = 0;
  std::vector<int> records;       // record number of each point
  std::vector<int> misfitClasses; // MisfitClass of each point
  std::vector<LegendLine> legend;

  // The record whose point lies within `tolerance` (stress units) of `position`.
  std::optional<int> RecordNear(double normal, double shear, double tolerance) const;
};

// Empty (no points, no circles) without a solution.
MohrFigure BuildMohrFigure(const StressAnalysis& analysis);

// Where the diagram sits in a picture: normal stress -0.06..1.06 and shear
// -0.06..0.56 fitted with equal scales, centred, below the legend and
// above two lines of labels.
struct MohrFrame {
  PixelPoint origin;  // pixel of normal 0, shear 0
  double scale = 1;   // pixels per stress unit
  double text = 8;    // the height of the labels' capitals, pixels
  double width = 0;   // of the picture, pixels
  static MohrFrame Fit(const MohrFigure& figure, double width, double height);
  PixelPoint ToPixel(double normal, double shear) const { return {origin.x + scale * normal, origin.y - scale * shear}; }
  double NormalAt(PixelPoint p) const { return (p.x - origin.x) / scale; }
  double ShearAt(PixelPoint p) const { return (origin.y - p.y) / scale; }
};

// The points of the records in `highlighted` are ringed in orange.
void DrawMohr(const MohrFigure& figure, const std::set<int>& highlighted, const MohrFrame& frame,
              StereonetCanvas& canvas);

// The size of an exported diagram, from the window and the converter alike.
inline constexpr int MohrExportWidth = 800, MohrExportHeight = 460;

}  // namespace kelvane
