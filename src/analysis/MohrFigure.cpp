#include "analysis/MohrFigure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/MisfitClasses.h"

namespace kelvane {
namespace {

constexpr double Left = -0.06, Right = 1.06, Bottom = -0.06, Top = 0.56;
constexpr double DesignScale = 700;  // pixels per unit at which sizes below hold
constexpr std::uint32_t Ink = 0x000000, CircleInk = 0x555555, Highlight = 0xFF8C00;
constexpr std::string_view MisfitRoles[] = {"mohr-misfit-0", "mohr-misfit-1", "mohr-misfit-2", "mohr-misfit-3"};

}  // namespace

MohrFigure BuildMohrFigure(const StressAnalysis& analysis) {
  MohrFigure figure;
  if (!analysis.solution) return figure;
  figure.data = analysis.mohr;
  figure.phi = analysis.solution->phi;
  for (std::size_t i = 0; i < analysis.faults.faults.size(); ++i) {
    figure.records.push_back(analysis.faults.faults[i].recordNumber);
    figure.misfitClasses.push_back(MisfitClass(analysis.solution->misfits[i]));
  }
  return figure;
}

std::optional<int> MohrFigure::RecordNear(double normal, double shear, double tolerance) const {
  std::optional<int> nearest;
  double best = tolerance * tolerance;
  for (std::size_t i = 0; i < data.points.size(); ++i) {
    const double dx = data.points[i].normal - normal, dy = data.points[i].shear - shear, d = dx * dx + dy * dy;
    if (d < best) best = d, nearest = records[i];
  }
  return nearest;
}

MohrFrame MohrFrame::Fit(double width, double height) {
  MohrFrame frame;
  frame.scale = std::max(std::min(width / (Right - Left), height / (Top - Bottom)), 1e-3);
  const double usedWidth = frame.scale * (Right - Left), usedHeight = frame.scale * (Top - Bottom);
  frame.origin = {(width - usedWidth) / 2 - Left * frame.scale, height - (height - usedHeight) / 2 + Bottom * frame.scale};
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
  if (figure.data.points.empty()) return;

  canvas.BeginRole("mohr-circle", {CircleInk, line, false});
  for (const MohrCircle& c : figure.data.circles) {
    path.clear();
    for (int k = 0; k <= 90; ++k) {
      const double a = std::numbers::pi * k / 90;
      path.push_back(frame.ToPixel(c.centre + c.radius * std::cos(a), c.radius * std::sin(a)));
    }
    canvas.Path(path, false, 0);
  }
  for (int c = 0; c < 4; ++c) {
    canvas.BeginRole(MisfitRoles[c], {MisfitClassColours[static_cast<std::size_t>(c)], 1 * size, true});
    for (std::size_t i = 0; i < figure.data.points.size(); ++i)
      if (figure.misfitClasses[i] == c)
        canvas.Circle(frame.ToPixel(figure.data.points[i].normal, figure.data.points[i].shear), 4 * size,
                      figure.records[i]);
  }
  if (highlighted.empty()) return;
  canvas.BeginRole("mohr-highlight", {Highlight, 2 * size, false});
  for (std::size_t i = 0; i < figure.data.points.size(); ++i)
    if (highlighted.count(figure.records[i]))
      canvas.Circle(frame.ToPixel(figure.data.points[i].normal, figure.data.points[i].shear), 7 * size,
                    figure.records[i]);
}

}  // namespace kelvane
