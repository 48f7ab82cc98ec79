#pragma once
// The analysis drawn on a lower-hemisphere net: density contours of poles,
// striae, P or T axes; the P and T axes as dots; each fault's slip arrow at
// its striae point, coloured by its misfit; the three stress axes (sigma1 a
// five-pointed star, sigma2 four points, sigma3 three, after Angelier) with
// their 95 % confidence cones and the bootstrap's resampled axes. Positions
// in primitive radii (Projection.h); drawn onto any StereonetCanvas.

#include <optional>
#include <set>
#include <string_view>

#include "analysis/Density.h"
#include "analysis/FigureLegend.h"
#include "analysis/StressAnalysis.h"
#include "stereonet/StereonetDrawing.h"
#include "stereonet/StereonetPicture.h"

namespace kelvane {

// What the net's contours show: the density of poles, striae, P or T axes,
// or the right dihedra (RightDihedra.h) of the faults that take part.
enum class ContourData { None, Poles, Striae, PAxes, TAxes, Dihedra };

// "none", "poles", "striae", "p", "t", "dihedra".
std::string_view ContourDataName(ContourData data);

// The lines whose density a contour shows: the poles of every plane read,
// every striae read, or the P or T axes of the faults that take part.
std::vector<SpaceVector> ContourLines(ContourData data, const StressAnalysis& analysis, const RecordTable& records,
                                      int faultCount);

struct AnalysisNetOptions {
  StereonetSettings settings;
  std::vector<ContourData> contours;  // each drawn in its own colour
  DensityMethod density = DensityMethod::ExponentialKamb;
  bool ptAxes = true;  // the P and T dots
  bool stress = true;  // stress axes, confidence, slip arrows
};

struct AnalysisNet {
  struct Contours {
    ContourData data = ContourData::None;
    std::vector<ContourLevel> levels;
  };
  struct FaultMarks {
    int recordNumber = 0;
    double dipDirection = 0, dip = 0;  // its great circle is drawn while it is highlighted
    PlotPoint striae, p, t;
    std::optional<PlotPoint> arrow;  // unit picture direction of the hanging wall's horizontal slip
    int misfitClass = 0;
    int state = -1;  // with states: the fault's state, or -1 for an outlier
  };
  // With several stresses: each state's axes and cones, in its colour.
  struct StateMarks {
    std::array<PlotPoint, 3> axes;
    std::array<std::vector<PlotPath>, 3> cones;
    std::uint32_t colour = 0;
  };
  struct Dihedra {
    std::array<std::vector<PlotPath>, 5> contours;  // at DihedraLevels
    PlotPoint sigma1, sigma3;
  };

  AnalysisNetOptions options;
  StereonetPicture framework;  // the net alone
  std::vector<Contours> contours;
  std::vector<FaultMarks> faults;
  std::optional<std::array<PlotPoint, 3>> axes;
  std::array<std::vector<PlotPath>, 3> cones;
  std::array<std::vector<PlotPoint>, 3> resampled;
  int contourInterval = 0;  // sigma between contour lines, shared by every data set shown
  std::vector<StateMarks> states;  // empty without several stresses
  std::optional<Dihedra> dihedra;
  // Below the net: the method, n, phi and R, the symbols, the misfit
  // colours, and the contours' data, method and levels.
  std::vector<LegendLine> legend;

  // The record whose striae, P or T point lies nearest `position`, within
  // `tolerance` (primitive radii).
  std::optional<int> RecordNear(PlotPoint position, double tolerance) const;
};

AnalysisNet BuildAnalysisNet(const StressAnalysis& analysis, const RecordTable& records, int faultCount,
                             const AnalysisNetOptions& options);

// Where the net sits in a picture of width x height pixels: above its legend.
StereonetFrame AnalysisNetFrame(const AnalysisNet& net, double width, double height);

// The net and its legend in a picture of width x height pixels. The records
// in `highlighted` are drawn again on top, in orange, with their great circles.
void DrawAnalysisNet(const AnalysisNet& net, const std::set<int>& highlighted, double width, double height,
                     StereonetCanvas& canvas);

// The colour of state k (0 to 3) on the figures and in the window, and of the outliers.
std::uint32_t StateColour(int state);

// The height of the legend's capitals in a figure of that size.
double LegendTextHeight(double width, double height);

// The cone of lines at `halfAngle` degrees around `axis` as plotted: a
// part that rises above the horizontal plots from its lower end, on the
// far side of the net, as a path of its own.
std::vector<PlotPath> ConeAround(const SpaceVector& axis, double halfAngle, ProjectionKind projection);

}  // namespace kelvane
