/*
 * Turns a finished stress analysis into a drawable diagram and paints it on a canvas.
 * BuildMohrFigure gathers points, record numbers and misfit classes into parallel lists that share
 * one index; MohrFrame::Fit then needs the finished legend to know how much height is left for the
 * plot. DrawMohr and RecordNear both read those lists, one to paint the dots, the other to find
 * the record at a position.
 */
#include "analysis/MohrFigure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/MisfitClasses.h"
#include "analysis/StressReport.h"

namespace kelvane {
namespace {

// Wider than the stresses themselves, to hold what DrawMohr adds: axes reaching 1.04 and 0.54, and
// ticks reaching -0.015.
constexpr double Left = -0.06, Right = 1.06, Bottom = -0.06, Top = 0.56;
constexpr double DesignScale = 700;  // pixels per unit at which sizes below hold
constexpr std::uint32_t Ink = 0x000000, CircleInk = 0x555555, Highlight = 0xFF8C00;
// Indexed by misfit class in DrawMohr, so there must be one name for each class.
constexpr std::string_view MisfitRoles[] = {"mohr-misfit-0", "mohr-misfit-1", "mohr-misfit-2", "mohr-misfit-3"};

}  // namespace

MohrFigure BuildMohrFigure(const StressAnalysis& analysis) {
  MohrFigure figure;
  if (!analysis.solution) return figure;
  figure.data = analysis.mohr;
  figure.phi = analysis.solution->phi;
  for (std::size_t i = 0; i < analysis.faults.faults.size(); ++i) {
    figure.records.push_back(analysis.faults.faults[i].recordNumber);
    // Relies on the solution's misfits and the Mohr points being in the order of the faults; a
    // different order would colour and number the wrong dots.
    figure.misfitClasses.push_back(MisfitClass(analysis.solution->misfits[i]));
  }
  using Symbol = LegendItem::Symbol;
  const StressSolution& s = *analysis.solution;
  figure.legend.push_back({{Symbol::None, 0, 0,
                            std::string(s.method == InversionMethod::Linear ? "Linear inversion" : "Best fit") +
                                ", n = " + std::to_string(figure.records.size()) + " faults: \u03A6 = " +
                                FixedText(s.phi, 3) + ", R = 1 \u2212 \u03A6 = " + FixedText(1 - s.phi, 3) +
                                "; reduced stresses \u03C31 = 1, \u03C33 = 0"}});
  LegendLine misfits{{Symbol::None, 0, 0, "Faults by misfit:"}};
  // Written by hand to agree with MisfitClassLimits, so both must change together. A misfit of
  // exactly 20 is class 2 and belongs to the third label.
  const char* classes[] = {"< 10\u00B0", "10\u201320\u00B0", "20\u201330\u00B0", "\u2265 30\u00B0"};
  for (std::size_t c = 0; c < 4; ++c) misfits.push_back({Symbol::Dot, MisfitClassColours[c], 0, classes[c]});
  figure.legend.push_back(std::move(misfits));
  return figure;
}

std::optional<int> MohrFigure::RecordNear(double normal, double shear, double tolerance) const {
  std::optional<int> nearest;
  // Distances stay squared, so no root is needed. Starting from the tolerance with a strict
  // comparison leaves out a point exactly at that distance, and of two equally near points the
  // earlier one wins.
  double best = tolerance * tolerance;
  for (std::size_t i = 0; i < data.points.size(); ++i) {
    const double dx = data.points[i].normal - normal, dy = data.points[i].shear - shear, d = dx * dx + dy * dy;
    if (d < best) best = d, nearest = records[i];
  }
  return nearest;
}

MohrFrame MohrFrame::Fit(const MohrFigure& figure, double width, double height) {
  MohrFrame frame;
  // A picture 800 pixels wide gets 13.3; widths up to 480 get 8, and from 2400 on the size stays
  // at 40.
  frame.text = std::clamp(width / 60, 8.0, 40.0);
  frame.width = width;
  // The legend above, two lines of labels below, a label's width at the left.
  const double above = LegendHeight(figure.legend, width - 2 * frame.text, frame.text) + 0.5 * frame.text;
  // Covers the offsets DrawMohr uses below the axis: 1.6 text heights for the principal stresses,
  // 2.9 for a lowered sigma2 and 3.2 for the axis name.
  const double below = 3.4 * frame.text;
  const double left = 2.5 * frame.text;
  // At least one pixel each way keeps the scale positive in a tiny picture; NormalAt and ShearAt
  // divide by it.
  const double usableWidth = std::max(width - left, 1.0), usableHeight = std::max(height - above - below, 1.0);
  frame.scale = std::max(std::min(usableWidth / (Right - Left), usableHeight / (Top - Bottom)), 1e-3);
  const double usedWidth = frame.scale * (Right - Left), usedHeight = frame.scale * (Top - Bottom);
  // Left and Bottom are negative, so the origin lies right of the fitted box's left edge and above
  // its bottom edge. Pixel y grows downward, hence the different signs in the two lines.
  frame.origin = {left + (usableWidth - usedWidth) / 2 - Left * frame.scale,
                  above + (usableHeight + usedHeight) / 2 + Bottom * frame.scale};
  return frame;
}

void DrawMohr(const MohrFigure& figure, const std::set<int>& highlighted, const MohrFrame& frame,
              StereonetCanvas& canvas) {
  const double size = frame.scale / DesignScale;
  // Lines no thinner than this stay smooth where the curves turn.
  const double line = std::max(1.5 * size, 1.2);
  std::vector<PixelPoint> path;
  auto segment = [&](double n0, double s0, double n1, double s1) {
    const PixelPoint points[] = {frame.ToPixel(n0, s0), frame.ToPixel(n1, s1)};
    canvas.Path(points, false, 0);
  };
  canvas.BeginRole("mohr-axes", {Ink, line, false});
  segment(0, 0, 1.04, 0);
  segment(0, 0, 0, 0.54);
  constexpr double tick = 0.015;
  for (const double n : {0.0, figure.phi, 1.0}) segment(n, 0, n, -tick);
  segment(0, 0.5, -tick, 0.5);
  const double text = frame.text;
  canvas.BeginRole("mohr-label", {Ink, TextStroke(text), false});
  const PixelPoint half = frame.ToPixel(-tick, 0.5), top = frame.ToPixel(0, 0.54), end = frame.ToPixel(0, 0);
  DrawText(canvas, "0.5", {half.x - 0.3 * text, half.y + 0.5 * text}, text, TextAnchor::Right);
  DrawText(canvas, "shear stress \u03C4", {top.x + 0.5 * text, top.y + text}, text);
  DrawText(canvas, "normal stress \u03C3n", {frame.ToPixel(0.5, 0).x, end.y + 3.2 * text}, text, TextAnchor::Centre);
  // Without points the drawing ends with the axes and their labels. In a figure built without a
  // solution phi is 0, so its tick coincides with that of sigma3.
  if (figure.data.points.empty()) return;
  // The principal stresses under their ticks; sigma2 moves aside where it would touch another.
  const char* names[] = {"\u03C33", "\u03C32", "\u03C31"};
  const double positions[] = {0.0, figure.phi, 1.0};
  for (int k = 0; k < 3; ++k) {
    PixelPoint at = frame.ToPixel(positions[k], 0);
    at.y += 1.6 * text;
    // With 13.3 pixel text the limit is about 29 pixels: at a scale of 600, phi = 0.03 lies 18
    // pixels from sigma3 and is lowered, while phi = 0.5 lies 300 from both and stays.
    if (k == 1 && std::min(figure.phi, 1 - figure.phi) * frame.scale < 2.2 * text)
      at.y += 1.3 * text;  // below the others
    DrawText(canvas, names[k], at, text, TextAnchor::Centre);
  }
  DrawLegend(canvas, figure.legend, {text, 0.3 * text}, frame.width - 2 * text, text);

  canvas.BeginRole("mohr-circle", {CircleInk, line, false});
  for (const MohrCircle& c : figure.data.circles) {
    path.clear();
    // Steps of 2 degrees from the right end (k = 0) over the top (k = 45) to the left end (k =
    // 90), which traces the upper half of the circle.
    for (int k = 0; k <= 90; ++k) {
      const double a = std::numbers::pi * k / 90;
      path.push_back(frame.ToPixel(c.centre + c.radius * std::cos(a), c.radius * std::sin(a)));
    }
    canvas.Path(path, false, 0);
  }
  // Going class by class puts the worse misfits after the better ones.
  for (int c = 0; c < 4; ++c) {
    canvas.BeginRole(MisfitRoles[c], {MisfitClassColours[static_cast<std::size_t>(c)], 1 * size, true});
    for (std::size_t i = 0; i < figure.data.points.size(); ++i)
      if (figure.misfitClasses[i] == c)
        canvas.Circle(frame.ToPixel(figure.data.points[i].normal, figure.data.points[i].shear), 4 * size,
                      figure.records[i]);
  }
  if (highlighted.empty()) return;
  canvas.BeginRole("mohr-highlight", {Highlight, 2 * size, false});
  // The radius of 7 against the dots' 4 leaves the misfit colour visible inside the ring.
  // Highlighted numbers that have no point in the figure are ignored.
  for (std::size_t i = 0; i < figure.data.points.size(); ++i)
    if (highlighted.count(figure.records[i]))
      canvas.Circle(frame.ToPixel(figure.data.points[i].normal, figure.data.points[i].shear), 7 * size,
                    figure.records[i]);
}

}  // namespace kelvane
