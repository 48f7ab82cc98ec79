#include "stereonet/StereonetDrawing.h"

#include <algorithm>
#include <iterator>
#include <numbers>
#include <vector>

namespace kelvane {
namespace {

// Sizes are set for a primitive of DesignRadius pixels and scale with it,
// so a large export looks like a small one, only sharper.
// The north mark reaches 1.14 primitive radii above the centre.
constexpr double FrameMargin = 1.18;

struct RoleStyle {
  StereonetRole role;
  std::string_view name;
  StereonetPaint paint;  // at the design radius
  // Hairlines stay one pixel wide at any size: thousands of curves would
  // otherwise blacken a large picture, and raster painters draw lines of
  // one pixel many times faster than wider ones.
  bool hairline;
};

constexpr RoleStyle Styles[] = {
    {StereonetRole::Net, "net", {0xC8C8C8, 1.0, false}, true},
    {StereonetRole::Primitive, "primitive", {0x000000, 1.5, false}, false},
    {StereonetRole::NorthMark, "north", {0x000000, 1.5, false}, false},
    {StereonetRole::Plane, "plane", {0x1F4E9A, 1.0, false}, true},
    {StereonetRole::Striae, "striae", {0xC62828, 1.0, true}, true},
    {StereonetRole::Movement, "movement", {0x000000, 1.0, true}, true},
    {StereonetRole::HighlightedPlane, "plane-highlight", {0xFF8C00, 2.0, false}, false},
    {StereonetRole::HighlightedStriae, "striae-highlight", {0xFF8C00, 1.0, true}, false},
    {StereonetRole::HighlightedMovement, "movement-highlight", {0xFF8C00, 1.5, true}, false},
};

constexpr bool StylesFollowRoleOrder() {
  for (std::size_t i = 0; i < std::size(Styles); ++i)
    if (static_cast<std::size_t>(Styles[i].role) != i) return false;
  return true;
}
static_assert(StylesFollowRoleOrder(), "Styles is indexed by role");

const RoleStyle& StyleOf(StereonetRole role) { return Styles[static_cast<std::size_t>(role)]; }

// Beyond this many highlighted records their strokes are hairlines: wide
// curves cost a hundred times more, and selecting all rows of a large file
// took seconds for each change of the selection.
constexpr std::size_t WideHighlightLimit = 500;

// Striae dot radius and arrow sizes, in pixels at the design radius.
constexpr double StriaeRadius = 2.5;
constexpr double HighlightedStriaeRadius = 4.0;
// An arrow reaches well beyond the dot, with a head broad enough to read
// its direction at a glance.
constexpr double ArrowLength = 22, ArrowHeadLength = 8, ArrowHeadHalfWidth = 4;

// Hairline curves go through every stride-th point of their path, the
// largest stride that keeps each chord within this many pixels of the curve.
// Thousands of planes cost per segment, so a small view draws fewer.
constexpr double MaximumSag = 0.35;

// A chord over the angle step d of a half turn on a primitive of `radius`
// pixels sags about radius * d^2 / 8 where the curve bends most (along the
// primitive); strides divide CurveSegments so each path keeps its ends.
std::size_t HairlineStride(double radius) {
  std::size_t stride = 1;
  while (CurveSegments % (2 * stride) == 0) {
    const double step = std::numbers::pi * 2 * stride / CurveSegments;
    if (radius * step * step / 8 > MaximumSag) break;
    stride *= 2;
  }
  return stride;
}

class Drawer {
 public:
  Drawer(const StereonetFrame& frame, StereonetCanvas& canvas, bool onlyHairlines = false)
      : frame_(frame),
        canvas_(canvas),
        scale_(frame.radius / DesignRadius),
        hairlineStride_(HairlineStride(frame.radius)),
        onlyHairlines_(onlyHairlines) {}

  void Begin(StereonetRole role) {
    const RoleStyle& style = StyleOf(role);
    StereonetPaint paint = style.paint;
    const bool hairline = style.hairline || onlyHairlines_;
    paint.width = hairline ? 1 : paint.width * scale_;
    stride_ = hairline ? hairlineStride_ : 1;
    canvas_.BeginRole(style.name, paint);
  }

  void Curve(const PlotPath& path, bool closed, int recordNumber) {
    if (path.empty()) return;
    pixels_.clear();
    const std::size_t last = path.size() - 1;
    for (std::size_t i = 0; i < last; i += stride_) pixels_.push_back(frame_.ToPixel(path[i]));
    pixels_.push_back(frame_.ToPixel(path[last]));
    canvas_.Path(pixels_, closed, recordNumber);
  }

  void Dot(PlotPoint p, double radius, int recordNumber) {
    canvas_.Circle(frame_.ToPixel(p), radius * scale_, recordNumber);
  }

  void Arrow(PlotPoint from, PlotPoint direction, int recordNumber) {
    DrawArrow(from, direction, recordNumber, frame_, canvas_);
  }

  double Scale() const { return scale_; }
  const StereonetFrame& Frame() const { return frame_; }
  StereonetCanvas& Canvas() { return canvas_; }

 private:
  const StereonetFrame& frame_;
  StereonetCanvas& canvas_;
  double scale_;
  std::size_t hairlineStride_;
  bool onlyHairlines_;
  std::size_t stride_ = 1;
  std::vector<PixelPoint> pixels_;
};

struct RecordRoles {
  StereonetRole plane, striae, movement;
  double striaeRadius;
};

constexpr RecordRoles Plain{StereonetRole::Plane, StereonetRole::Striae, StereonetRole::Movement, StriaeRadius};
constexpr RecordRoles Highlighted{StereonetRole::HighlightedPlane, StereonetRole::HighlightedStriae,
                                  StereonetRole::HighlightedMovement, HighlightedStriaeRadius};

// Planes first, then points, then arrows, so no curve hides a point.
template <typename Filter>
void DrawRecords(const StereonetPicture& picture, const RecordRoles& roles, Filter include, Drawer& drawer) {
  const auto& records = picture.Records();
  drawer.Begin(roles.plane);
  for (const PlottedRecord& r : records)
    if (include(r) && !r.greatCircle.empty()) drawer.Curve(r.greatCircle, false, r.recordNumber);
  drawer.Begin(roles.striae);
  for (const PlottedRecord& r : records)
    if (include(r) && r.striae) drawer.Dot(*r.striae, roles.striaeRadius, r.recordNumber);
  drawer.Begin(roles.movement);
  for (const PlottedRecord& r : records)
    if (include(r) && r.striae && r.movement) drawer.Arrow(*r.striae, *r.movement, r.recordNumber);
}

void DrawFrameworks(const StereonetPicture& picture, Drawer& drawer) {
  if (!picture.NetPaths().empty()) {
    drawer.Begin(StereonetRole::Net);
    for (const PlotPath& path : picture.NetPaths()) drawer.Curve(path, false, 0);
  }
  drawer.Begin(StereonetRole::Primitive);
  drawer.Canvas().Circle(drawer.Frame().centre, drawer.Frame().radius, 0);
  drawer.Begin(StereonetRole::NorthMark);
  drawer.Curve({{0, 1}, {0, 1.04f}}, false, 0);
  drawer.Curve({{-0.025f, 1.07f}, {-0.025f, 1.14f}, {0.025f, 1.07f}, {0.025f, 1.14f}}, false, 0);  // the letter N
}

}  // namespace

void DrawArrow(PlotPoint from, PlotPoint direction, int recordNumber, const StereonetFrame& frame,
               StereonetCanvas& canvas) {
  // A shaft from the point and a closed head at its tip.
  const double scale = frame.radius / DesignRadius;
  const PixelPoint start = frame.ToPixel(from);
  const double dx = direction.x, dy = -direction.y;  // pixels run downward
  const PixelPoint tip{start.x + ArrowLength * scale * dx, start.y + ArrowLength * scale * dy};
  const double back = ArrowHeadLength * scale, side = ArrowHeadHalfWidth * scale;
  // The shaft stops inside the head, so its round cap cannot blunt the point.
  const PixelPoint shaft[] = {start, {tip.x - back * dx / 2, tip.y - back * dy / 2}};
  const PixelPoint head[] = {tip,
                             {tip.x - back * dx - side * dy, tip.y - back * dy + side * dx},
                             {tip.x - back * dx + side * dy, tip.y - back * dy - side * dx}};
  canvas.Path(shaft, false, recordNumber);
  canvas.Path(head, true, recordNumber);
}

void DrawNetFramework(const StereonetPicture& picture, const StereonetFrame& frame, StereonetCanvas& canvas) {
  Drawer drawer(frame, canvas);
  DrawFrameworks(picture, drawer);
}

StereonetFrame StereonetFrame::Fit(double width, double height) {
  return {{width / 2, height / 2}, std::max(std::min(width, height) / 2 / FrameMargin, 1.0)};
}

PixelPoint StereonetFrame::ToPixel(PlotPoint p) const { return {centre.x + radius * p.x, centre.y - radius * p.y}; }

PlotPoint StereonetFrame::ToPicture(PixelPoint p) const {
  return {static_cast<float>((p.x - centre.x) / radius), static_cast<float>((centre.y - p.y) / radius)};
}

std::string_view RoleName(StereonetRole role) { return StyleOf(role).name; }

void DrawStereonet(const StereonetPicture& picture, const StereonetFrame& frame, StereonetLayer layer,
                   StereonetCanvas& canvas) {
  Drawer drawer(frame, canvas,
                layer == StereonetLayer::Highlights && picture.Highlighted().size() > WideHighlightLimit);
  if (layer == StereonetLayer::Base) {
    DrawFrameworks(picture, drawer);
    DrawRecords(picture, Plain, [](const PlottedRecord&) { return true; }, drawer);
  } else if (!picture.Highlighted().empty()) {
    DrawRecords(picture, Highlighted, [&](const PlottedRecord& r) { return picture.IsHighlighted(r.recordNumber); },
                drawer);
  }
}

void DrawStereonet(const StereonetPicture& picture, const StereonetFrame& frame, StereonetCanvas& canvas) {
  DrawStereonet(picture, frame, StereonetLayer::Base, canvas);
  DrawStereonet(picture, frame, StereonetLayer::Highlights, canvas);
}

}  // namespace kelvane
