/*
 * Turns a fault-slip stress analysis into a net in plot coordinates, then paints that net with its
 * legend on a canvas. BuildAnalysisNet projects slips, axes, cones and contours and words the
 * legend last, because the legend reads the finished net. DrawAnalysisNet needs no analysis, so
 * one net can be painted at several sizes and with different highlighted records. Its marks go
 * through a NetPainter, which scales them from the design radius, and later calls paint over
 * earlier ones. RecordNear searches the same plot coordinates to turn a position back into a
 * record number.
 */
#include "analysis/AnalysisNet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/MisfitClasses.h"
#include "analysis/RightDihedra.h"
#include "analysis/StressReport.h"

namespace kelvane {
namespace {

constexpr double Pi = std::numbers::pi;
// One turn of a cone takes 96 steps of 3.75 degrees each.
constexpr int ConeSteps = 96;

// Colours and sizes at the design radius (StereonetDrawing.h).
struct ContourStyle {
  ContourData data;
  std::string_view name;
  std::uint32_t colour;
};
// The P and T rows repeat PColour and TColour, so contours match the dots of the same axes.
// Dihedra and None have no row.
constexpr ContourStyle ContourStyles[] = {
    {ContourData::Poles, "contour-poles", 0x6A1B9A},
    {ContourData::Striae, "contour-striae", 0x00838F},
    {ContourData::PAxes, "contour-p", 0x1565C0},
    {ContourData::TAxes, "contour-t", 0xC62828},
};
constexpr std::uint32_t PColour = 0x1565C0, TColour = 0xC62828, AxisColour = 0x000000, Highlight = 0xFF8C00;
constexpr std::array<std::uint32_t, 3> CloudColours{0xE57373, 0x81C784, 0x64B5F6};
constexpr double DotRadius = 2.5, StriaeRadius = 2.0, StarRadius = 10, CloudRadius = 1.0;
constexpr std::string_view MisfitRoles[] = {"slip-misfit-0", "slip-misfit-1", "slip-misfit-2", "slip-misfit-3"};
constexpr std::array<std::uint32_t, 4> StateColours{0xD81B60, 0x1E88E5, 0xFFA000, 0x00897B};
constexpr std::uint32_t OutlierColour = 0x9E9E9E;
// The right dihedra's lines from 0 % (all extensional) to 100 % (all compressional).
constexpr std::array<std::uint32_t, 5> DihedraColours{0x1565C0, 0x64B5F6, 0x616161, 0xE57373, 0xC62828};

// Data without a row gets the first style. The contours in a net have a row, since
// BuildAnalysisNet keeps Dihedra and None out of them.
const ContourStyle& StyleOf(ContourData data) {
  for (const ContourStyle& s : ContourStyles)
    if (s.data == data) return s;
  return ContourStyles[0];
}

PlotPoint Arrow(const SpaceVector& slip) {
  const double horizontal = std::hypot(slip.x, slip.y);
  return {static_cast<float>(slip.x / horizontal), static_cast<float>(slip.y / horizontal)};
}

// Keeps references to the frame and canvas, so both must outlive it. Begin sets the role and pen
// for the marks that follow, so it has to come before them. Marks that belong to no single fault
// pass record 0.
class NetPainter {
 public:
  NetPainter(const StereonetFrame& frame, StereonetCanvas& canvas) : frame_(frame), canvas_(canvas) {}
  double Scale() const { return frame_.radius / DesignRadius; }

  void Begin(std::string_view role, std::uint32_t colour, double width, bool filled) {
    canvas_.BeginRole(role, {colour, width * Scale(), filled});
  }
  void Curve(const PlotPath& path, int record) {
    if (path.empty()) return;
    // The buffer is a member so that its capacity is reused from curve to curve.
    pixels_.clear();
    for (const PlotPoint& p : path) pixels_.push_back(frame_.ToPixel(p));
    canvas_.Path(pixels_, false, record);
  }
  void Dot(PlotPoint p, double radius, int record) { canvas_.Circle(frame_.ToPixel(p), radius * Scale(), record); }
  void Star(PlotPoint p, int points, double radius) { DrawStar(canvas_, frame_.ToPixel(p), points, radius * Scale()); }
  // Inside the class this name hides the free Arrow function, which BuildAnalysisNet calls. Unlike
  // Dot, it passes plot coordinates on, as DrawArrow takes the frame itself.
  void Arrow(PlotPoint from, PlotPoint direction, int record) { DrawArrow(from, direction, record, frame_, canvas_); }

 private:
  const StereonetFrame& frame_;
  StereonetCanvas& canvas_;
  std::vector<PixelPoint> pixels_;
};

// Paints the clouds of resampled axes first and the cone outlines second, so the outlines stay
// visible over the dots. Both are empty when the analysis has no confidence result.
void DrawStress(const AnalysisNet& net, NetPainter& painter) {
  if (!net.states.empty()) return;  // each state shows its own cones
  for (int k = 0; k < 3; ++k) {
    if (net.resampled[k].empty()) continue;
    painter.Begin("resampled-sigma" + std::to_string(k + 1), CloudColours[k], 1, true);
    for (const PlotPoint& p : net.resampled[k]) painter.Dot(p, CloudRadius, 0);
  }
  for (int k = 0; k < 3; ++k) {
    if (net.cones[k].empty()) continue;
    painter.Begin("confidence-sigma" + std::to_string(k + 1), AxisColour, 1.2, false);
    for (const PlotPath& path : net.cones[k]) painter.Curve(path, 0);
  }
}

// Works in three passes over the states: cones, then axis stars, then slips. The net has states
// only when there are at least two, so a single state leaves the colouring to DrawFaults.
void DrawStates(const AnalysisNet& net, NetPainter& painter) {
  if (net.states.empty()) return;
  for (std::size_t s = 0; s < net.states.size(); ++s) {
    const auto& state = net.states[s];
    painter.Begin("state-confidence-" + std::to_string(s + 1), state.colour, 1.2, false);
    for (const auto& cone : state.cones)
      for (const PlotPath& path : cone) painter.Curve(path, 0);
  }
  // The halo loop is the outer one, so the white halos of all states are down before the first
  // coloured star. Nested the other way, a later state's halo could cover an earlier state's star.
  for (const bool halo : {true, false})
    for (std::size_t s = 0; s < net.states.size(); ++s) {
      painter.Begin(halo ? "state-axis-halo" : "state-axis-" + std::to_string(s + 1),
                    halo ? 0xFFFFFF : net.states[s].colour, halo ? 4 : 1, true);
      // The number of points tells the axes apart: 5 for sigma 1, 4 for sigma 2 and 3 for sigma 3.
      // The legend uses the same rule.
      for (int k = 0; k < 3; ++k) painter.Star(net.states[s].axes[static_cast<std::size_t>(k)], 5 - k, StarRadius * 0.8);
    }
  // Starts at -1, the unassigned faults, so that slips with a state are painted over them. The
  // size is cast to int because in an unsigned comparison -1 would be huge and the loop would
  // never run.
  for (int state = -1; state < static_cast<int>(net.states.size()); ++state) {
    painter.Begin(state < 0 ? std::string("slip-unassigned") : "slip-state-" + std::to_string(state + 1),
                  StateColour(state), 1, true);
    for (const auto& f : net.faults) {
      if (f.state != state) continue;
      painter.Dot(f.striae, StriaeRadius, f.recordNumber);
      if (f.arrow) painter.Arrow(f.striae, *f.arrow, f.recordNumber);
    }
  }
}

// Contours, levels and colours share the index k, so there must be no more contours than the five
// colours. The middle line, k = 2, is drawn wider.
void DrawDihedra(const AnalysisNet::Dihedra& dihedra, NetPainter& painter) {
  for (std::size_t k = 0; k < dihedra.contours.size(); ++k) {
    painter.Begin("dihedra-" + std::to_string(DihedraLevels[k]), DihedraColours[k], k == 2 ? 1.6 : 1.2, false);
    for (const PlotPath& path : dihedra.contours[k]) painter.Curve(path, 0);
  }
  for (const bool halo : {true, false}) {
    painter.Begin(halo ? "dihedra-axis-halo" : "dihedra-axis", halo ? 0xFFFFFF : 0x424242, halo ? 4 : 1, true);
    painter.Star(dihedra.sigma1, 5, StarRadius * 0.8);
    painter.Star(dihedra.sigma3, 3, StarRadius * 0.8);
  }
}

// P and T axes depend on their option alone, while the slips coloured by misfit also need a stress
// solution. With several states the slips are left to DrawStates, so none is painted twice.
void DrawFaults(const AnalysisNet& net, NetPainter& painter) {
  if (net.options.ptAxes) {
    painter.Begin("p-axis", PColour, 1, true);
    for (const auto& f : net.faults) painter.Dot(f.p, DotRadius, f.recordNumber);
    painter.Begin("t-axis", TColour, 1, true);
    for (const auto& f : net.faults) painter.Dot(f.t, DotRadius, f.recordNumber);
  }
  if (!net.options.stress || !net.axes) return;  // no stress, no misfits to colour by
  if (!net.states.empty()) return;              // the states colour the slips
  // One pass per class opens each role once and puts the worse misfits on top of the better ones.
  for (int c = 0; c < 4; ++c) {
    painter.Begin(MisfitRoles[c], MisfitClassColours[static_cast<std::size_t>(c)], 1, true);
    for (const auto& f : net.faults) {
      if (f.misfitClass != c) continue;
      painter.Dot(f.striae, StriaeRadius, f.recordNumber);
      if (f.arrow) painter.Arrow(f.striae, *f.arrow, f.recordNumber);
    }
  }
}

// Repaints the chosen faults over their ordinary marks: first the planes as great circles, then
// larger dots and arrows. Record numbers that are not among the net's faults have no effect. The
// slip is marked even when the net shows no stress.
void DrawHighlights(const AnalysisNet& net, const std::set<int>& highlighted, NetPainter& painter) {
  if (highlighted.empty()) return;
  painter.Begin("plane-highlight", Highlight, 2, false);
  for (const auto& f : net.faults)
    if (highlighted.count(f.recordNumber))
      painter.Curve(GreatCircle(f.dipDirection, f.dip, net.options.settings.projection), f.recordNumber);
  painter.Begin("fault-highlight", Highlight, 1.5, true);
  for (const auto& f : net.faults) {
    if (!highlighted.count(f.recordNumber)) continue;
    painter.Dot(f.striae, 4, f.recordNumber);
    if (f.arrow) painter.Arrow(f.striae, *f.arrow, f.recordNumber);
    if (net.options.ptAxes) painter.Dot(f.p, 4, f.recordNumber), painter.Dot(f.t, 4, f.recordNumber);
  }
}

std::string_view ContourWords(ContourData data) {
  switch (data) {
    case ContourData::Poles: return "poles";
    case ContourData::Striae: return "striae";
    case ContourData::PAxes: return "P axes";
    case ContourData::TAxes: return "T axes";
    default: return "";
  }
}

std::string Degrees(double value) { return FixedText(value, 1) + "\u00B0"; }

// A state's line: its colour, number, faults, phi and regime.
LegendLine StateLegend(const StressAnalysis& analysis, std::size_t k) {
  using Symbol = LegendItem::Symbol;
  // Reads the states without a check. NetLegend calls this only when the net has states, and
  // BuildAnalysisNet adds those only from an analysis that holds more than one.
  const StateResult& state = analysis.states->states[k];
  return {{Symbol::Star, StateColour(static_cast<int>(k)), 5,
           "State " + std::to_string(k + 1) + ": n = " + std::to_string(state.faults.size()) + ", \u03A6 = " +
               FixedText(state.solution.phi, 2) + ", " +
               std::string(RegimeName(StateMeasures(*analysis.states, k).regime)) + ", mean misfit " +
               Degrees(state.solution.meanMisfit)}};
}

// Begins with one of three headings: the solution, the reason there is no stress, or what is shown
// instead. Keys for P and T axes, dihedra and contours follow if the net has them. It reads
// states, dihedra, contours and interval from the net, so these must be filled before the call.
std::vector<LegendLine> NetLegend(const StressAnalysis& analysis, const AnalysisNet& net) {
  using Symbol = LegendItem::Symbol;
  const AnalysisNetOptions& options = net.options;
  const std::string faults = "n = " + std::to_string(analysis.faults.faults.size()) + " faults";
  std::vector<LegendLine> lines;
  if (options.stress && analysis.solution) {
    const StressSolution& s = *analysis.solution;
    lines.push_back({{Symbol::None, 0, 0,
                      std::string(s.method == InversionMethod::Linear ? "Linear inversion (Michael 1984)"
                                                                       : "Best fit (least squared misfit angles)") +
                          ", " + faults + ": \u03A6 = " + FixedText(s.phi, 3) + ", R = 1 \u2212 \u03A6 = " +
                          FixedText(1 - s.phi, 3) + "; misfit RMS " + Degrees(s.rmsMisfit) + ", mean " +
                          Degrees(s.meanMisfit)}});
    LegendLine symbols;
    for (int k = 0; k < 3; ++k)
      symbols.push_back({Symbol::Star, AxisColour, 5 - k, std::string("\u03C3") + char('1' + k)});
    if (analysis.confidence)
      symbols.push_back({Symbol::Stroke, AxisColour, 0,
                         std::string(net.states.empty() ? "95 % cones (" : "95 % cones of the states (") +
                             std::to_string(analysis.confidence->resamples) + " resamples)"});
    lines.push_back(std::move(symbols));
    // Tests the net's states, not the analysis's: a single state is not drawn as such, so the
    // misfit key must stay.
    if (net.states.empty()) {
      LegendLine misfits{{Symbol::None, 0, 0, "Slip arrows by misfit:"}};
      const char* classes[] = {"< 10\u00B0", "10\u201320\u00B0", "20\u201330\u00B0", "\u2265 30\u00B0"};
      for (std::size_t c = 0; c < 4; ++c) misfits.push_back({Symbol::Dot, MisfitClassColours[c], 0, classes[c]});
      lines.push_back(std::move(misfits));
    } else {
      lines.push_back({{Symbol::None, 0, 0, "Stress states and their slips (black: one stress for all):"}});
      for (std::size_t k = 0; k < net.states.size(); ++k) lines.push_back(StateLegend(analysis, k));
      lines.push_back({{Symbol::Dot, OutlierColour, 0,
                        "unassigned: " + std::to_string(analysis.states->Unassigned().size()) + " faults, misfit \u2265 " +
                            Degrees(analysis.states->request.outlierLimit) + " to every state"}});
    }
  } else if (options.stress) {
    lines.push_back({{Symbol::None, 0, 0, faults + ": no stress (" + analysis.problem + ")"}});
  } else {
    lines.push_back({{Symbol::None, 0, 0, (options.ptAxes ? "P and T axes of " : "Right dihedra of ") + faults}});
  }
  if (options.ptAxes) lines.push_back({{Symbol::Dot, PColour, 0, "P axis"}, {Symbol::Dot, TColour, 0, "T axis"}});
  if (net.dihedra) {
    LegendLine dihedra{{Symbol::None, 0, 0, "Right dihedra, share of faults compressional:"}};
    for (std::size_t k = 0; k < DihedraLevels.size(); ++k)
      dihedra.push_back({Symbol::Stroke, DihedraColours[k], 0, std::to_string(DihedraLevels[k]) + " %"});
    dihedra.push_back({Symbol::Star, 0x424242, 5, "\u03C31"});
    dihedra.push_back({Symbol::Star, 0x424242, 3, "\u03C33 estimates"});
    lines.push_back(std::move(dihedra));
  }
  if (!net.contours.empty()) {
    LegendLine contours{{Symbol::None, 0, 0,
                         std::string("Contours, ") +
                             (options.density == DensityMethod::ExponentialKamb ? "exponential Kamb" : "Kamb circle") +
                             ", every " + std::to_string(net.contourInterval) + "\u03C3 above uniform:"}};
    for (const auto& c : net.contours) {
      std::string words(ContourWords(c.data));
      // Data without contour lines is still listed, and the test also keeps front() and back() off
      // an empty list.
      if (c.levels.empty()) words += " (none)";
      else words += " (" + std::to_string(c.levels.front().level) + "\u2013" + std::to_string(c.levels.back().level) + "\u03C3)";
      contours.push_back({Symbol::Stroke, StyleOf(c.data).colour, 0, words});
    }
    lines.push_back(std::move(contours));
  }
  return lines;
}

}  // namespace

// States count from 0 here and from 1 in roles and legend. State 0 gives 0xD81B60; -1, for
// unassigned, and numbers past the last colour give the grey.
std::uint32_t StateColour(int state) {
  return state >= 0 && state < static_cast<int>(StateColours.size()) ? StateColours[static_cast<std::size_t>(state)]
                                                                       : OutlierColour;
}

// Follows the shorter side: 1160 by 870 gives 870 / 58 = 15. Below 464 the height stays at 8, and
// above 2320 at 40.
double LegendTextHeight(double width, double height) { return std::clamp(std::min(width, height) / 58, 8.0, 40.0); }

// Reserves a band for the legend and fits the net into the height left. The text height and legend
// width must be computed as in DrawAnalysisNet, or the legend and the net could overlap. The lower
// bound of 1 keeps the height positive when the legend is taller than the picture.
StereonetFrame AnalysisNetFrame(const AnalysisNet& net, double width, double height) {
  const double text = LegendTextHeight(width, height);
  const double band = LegendHeight(net.legend, width - 2 * text, text) + 0.6 * text;
  return StereonetFrame::Fit(width, std::max(height - band, 1.0));
}

std::string_view ContourDataName(ContourData data) {
  switch (data) {
    case ContourData::Poles: return "poles";
    case ContourData::Striae: return "striae";
    case ContourData::PAxes: return "p";
    case ContourData::TAxes: return "t";
    case ContourData::Dihedra: return "dihedra";
    default: return "none";
  }
}

// Poles and striae come from the record table, P and T axes from the analysed faults. Dihedra and
// None give no lines.
std::vector<SpaceVector> ContourLines(ContourData data, const StressAnalysis& analysis, const RecordTable& records,
                                      int faultCount) {
  std::vector<SpaceVector> lines;
  switch (data) {
    case ContourData::Poles: return PlanePoles(records, faultCount);
    case ContourData::Striae: return StriaeLines(records, faultCount);
    case ContourData::PAxes:
      for (const AnalysedFault& f : analysis.faults.faults) lines.push_back(f.axes.p);
      return lines;
    case ContourData::TAxes:
      for (const AnalysedFault& f : analysis.faults.faults) lines.push_back(f.axes.t);
      return lines;
    default: return lines;
  }
}

// Returns the small circle at halfAngle degrees around an axis: one closed path if it stays below
// the horizontal, or separate pieces if it crosses. The axis is a line without sense, so it is
// first turned to point down.
std::vector<PlotPath> ConeAround(const SpaceVector& axis, double halfAngle, ProjectionKind projection) {
  const SpaceVector a = Normalized(axis.z > 0 ? -axis : axis);
  // The cone is walked from its lowest line, which lies below the horizontal,
  // so every crossing of the horizontal falls strictly inside the turn.
  SpaceVector e1 = SpaceVector{0, 0, -1} + a.z * a;
  // The sum above is the downward direction less its part along the axis. For a vertical axis (0,
  // 0, -1) it is zero and cannot be normalised, so a horizontal direction is used; all lines of
  // that cone are equally low.
  e1 = Length(e1) > 1e-9 ? Normalized(e1) : Normalized(Cross(a, SpaceVector{1, 0, 0}));
  const SpaceVector e2 = Cross(a, e1);
  const double c = std::cos(halfAngle * Pi / 180), s = std::sin(halfAngle * Pi / 180);
  auto at = [&](double phi) { return c * a + (s * std::cos(phi)) * e1 + (s * std::sin(phi)) * e2; };
  std::vector<PlotPath> paths(1);
  SpaceVector previous = at(0);
  paths.back().push_back(ProjectVector(previous, projection));
  for (int k = 1; k <= ConeSteps; ++k) {
    const double phi = 2 * Pi * k / ConeSteps;
    const SpaceVector d = at(phi);
    // A change of side between two steps means a crossing; z = 0 counts as below.
    if ((d.z > 0) != (previous.z > 0)) {
      // Where the cone crosses the horizontal, it leaves the net at one
      // point of the primitive and comes back at the opposite one.
      double low = 2 * Pi * (k - 1) / ConeSteps, high = phi;
      // Halves the step 40 times, from 3.75 degrees to about 3e-12. The low end stays on the side
      // of the previous line.
      for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2;
        ((at(mid).z > 0) == (previous.z > 0) ? low : high) = mid;
      }
      SpaceVector edge = at(low);
      edge.z = 0;
      // Lines above the horizontal are plotted by their opposite ends. Going up, the old piece
      // therefore ends at edge and the new one starts at -edge; going down, the signs swap.
      paths.back().push_back(ProjectVector(previous.z > 0 ? -edge : edge, projection));
      paths.emplace_back();
      paths.back().push_back(ProjectVector(previous.z > 0 ? edge : -edge, projection));
    }
    paths.back().push_back(ProjectVector(d, projection));
    previous = d;
  }
  // A cone that crossed the primitive starts and ends in one piece.
  if (paths.size() > 1) {
    PlotPath& last = paths.back();
    // The walk ends on the line where it began, so the first point of the front piece is skipped
    // as a duplicate. With two crossings, three pieces become two.
    last.insert(last.end(), paths.front().begin() + 1, paths.front().end());
    paths.front() = std::move(last);
    paths.pop_back();
  }
  return paths;
}

// Expects the records the analysis was made from, since record numbers index that table directly.
// The solution's misfits and the state assignment run parallel to the analysed faults and share
// their index.
AnalysisNet BuildAnalysisNet(const StressAnalysis& analysis, const RecordTable& records, int faultCount,
                             const AnalysisNetOptions& options) {
  AnalysisNet net;
  net.options = options;
  net.framework = StereonetPicture(options.settings);
  const ProjectionKind projection = options.settings.projection;
  std::vector<std::pair<ContourData, DensityGrid>> grids;
  // The grids are collected before any contour is drawn from them, because a single interval,
  // taken from the highest maximum, serves them all.
  double maximum = 0;
  for (const ContourData data : options.contours) {
    if (data == ContourData::Dihedra) {
      const RightDihedra dihedra = RightDihedraOf(SlipsOf(analysis.faults), projection);
      // Without a grid net.dihedra stays unset, and both painting and legend skip it.
      if (dihedra.grid.nodes == 0) continue;
      net.dihedra = AnalysisNet::Dihedra{dihedra.contours, ProjectVector(dihedra.sigma1, projection),
                                         ProjectVector(dihedra.sigma3, projection)};
      continue;
    }
    if (data == ContourData::None) continue;
    grids.emplace_back(data, DensityOnNet(ContourLines(data, analysis, records, faultCount), options.density, projection));
    if (grids.back().second.nodes > 0) maximum = std::max(maximum, grids.back().second.maximum);
  }
  net.contourInterval = ContourInterval(maximum);
  for (const auto& [data, grid] : grids) net.contours.push_back({data, DensityContours(grid, net.contourInterval)});
  const auto& solution = analysis.solution;
  for (std::size_t i = 0; i < analysis.faults.faults.size(); ++i) {
    const AnalysedFault& f = analysis.faults.faults[i];
    const Tdata& record = records[static_cast<std::size_t>(f.recordNumber)];
    AnalysisNet::FaultMarks marks;
    marks.recordNumber = f.recordNumber;
    marks.dipDirection = record.DipDirection;
    marks.dip = record.Dip;
    marks.striae = ProjectVector(f.slip.slip, projection);
    marks.p = ProjectVector(f.axes.p, projection);
    marks.t = ProjectVector(f.axes.t, projection);
    // A nearly vertical slip has no usable horizontal direction, so it gets a dot without an
    // arrow.
    if (std::hypot(f.slip.slip.x, f.slip.slip.y) > 1e-6) marks.arrow = Arrow(f.slip.slip);
    // Class 0 without a solution is only a filler: net.axes is then unset and DrawFaults stops
    // before it reads the class.
    marks.misfitClass = solution ? MisfitClass(solution->misfits[i]) : 0;
    if (analysis.states && analysis.states->states.size() > 1) marks.state = analysis.states->assignment[i];
    net.faults.push_back(std::move(marks));
  }
  // Axes, cones and clouds are filled only when stress is asked for and solved, so net.axes also
  // tells the painting code and RecordNear that slips are shown.
  if (options.stress && solution) {
    net.axes.emplace();
    for (int k = 0; k < 3; ++k) (*net.axes)[k] = ProjectVector(solution->axes[k], projection);
    if (analysis.confidence) {
      for (int k = 0; k < 3; ++k) {
        net.cones[k] = ConeAround(solution->axes[k], analysis.confidence->axisAngles[k], projection);
        for (const auto& axes : analysis.confidence->axes) net.resampled[k].push_back(ProjectVector(axes[k], projection));
      }
    }
  }
  // One state is the whole set less its outliers: the misfits colour the slips as without states.
  if (options.stress && solution && analysis.states && analysis.states->states.size() > 1) {
    const StatesAnalysis& states = *analysis.states;
    for (std::size_t k = 0; k < states.states.size(); ++k) {
      AnalysisNet::StateMarks marks;
      marks.colour = StateColour(static_cast<int>(k));
      for (int a = 0; a < 3; ++a) {
        const SpaceVector axis = states.states[k].solution.axes[static_cast<std::size_t>(a)];
        marks.axes[static_cast<std::size_t>(a)] = ProjectVector(axis, projection);
        // Without a confidence result the cones stay empty and the state shows its stars alone.
        if (states.confidence)
          marks.cones[static_cast<std::size_t>(a)] =
              ConeAround(axis, states.confidence->states[k].axisAngles[static_cast<std::size_t>(a)], projection);
      }
      net.states.push_back(std::move(marks));
    }
  }
  // Must come last, as the legend describes what the net now holds.
  net.legend = NetLegend(analysis, net);
  return net;
}

// The order of calls is the stacking order: framework, contours, dihedra, cones, faults, states,
// highlights, and the overall stress axes on top.
void DrawAnalysisNet(const AnalysisNet& net, const std::set<int>& highlighted, double width, double height,
                     StereonetCanvas& canvas) {
  const StereonetFrame frame = AnalysisNetFrame(net, width, height);
  const double text = LegendTextHeight(width, height);
  const double legendWidth = width - 2 * text;
  // The band in AnalysisNetFrame has 0.6 text heights to spare; 0.3 of them go below the legend
  // and the rest stays above it.
  DrawLegend(canvas, net.legend, {text, height - LegendHeight(net.legend, legendWidth, text) - 0.3 * text},
             legendWidth, text);
  NetPainter painter(frame, canvas);
  DrawNetFramework(net.framework, frame, canvas);
  for (const auto& contours : net.contours) {
    const ContourStyle& style = StyleOf(contours.data);
    painter.Begin(style.name, style.colour, 1.2, false);
    for (const ContourLevel& level : contours.levels)
      for (const PlotPath& path : level.paths) painter.Curve(path, 0);
  }
  if (net.dihedra) DrawDihedra(*net.dihedra, painter);
  if (net.options.stress) DrawStress(net, painter);
  DrawFaults(net, painter);
  DrawStates(net, painter);
  DrawHighlights(net, highlighted, painter);
  if (net.axes) {
    // A white halo first, so the stars stand out over dots and contours.
    for (const bool halo : {true, false}) {
      painter.Begin(halo ? "stress-axis-halo" : "stress-axis", halo ? 0xFFFFFF : AxisColour, halo ? 4 : 1, true);
      for (int k = 0; k < 3; ++k) painter.Star((*net.axes)[k], 5 - k, StarRadius);
    }
  }
}

// Position and tolerance are in plot coordinates, not pixels. Distances are compared squared: a
// tolerance of 0.05 starts best at 0.0025, and a mark off by (0.03, 0.02) gives 0.0013 and is
// taken. A mark exactly at the tolerance is not, and of equal distances the first wins. Returns
// nothing if no mark is near enough.
std::optional<int> AnalysisNet::RecordNear(PlotPoint position, double tolerance) const {
  std::optional<int> nearest;
  double best = tolerance * tolerance;
  auto consider = [&](PlotPoint p, int record) {
    const double dx = p.x - position.x, dy = p.y - position.y, d = dx * dx + dy * dy;
    if (d < best) best = d, nearest = record;
  };
  for (const FaultMarks& f : faults) {
    // These conditions mirror those for painting, so a mark that is not shown cannot be picked.
    if (options.stress && axes) consider(f.striae, f.recordNumber);
    if (options.ptAxes) consider(f.p, f.recordNumber), consider(f.t, f.recordNumber);
  }
  return nearest;
}

}  // namespace kelvane
