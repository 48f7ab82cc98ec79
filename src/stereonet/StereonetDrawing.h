#pragma once
// Drawing a stereonet picture onto any canvas: the one place that decides
// what is drawn, in what order, at what size and in what colour. The SVG
// writer and the Qt painter are canvases.

#include <cstdint>
#include <span>
#include <string_view>

#include "stereonet/StereonetPicture.h"

namespace kelvane {

// A position in pixels: x to the right, y downward.
struct PixelPoint {
  double x = 0, y = 0;
};

// Where the primitive circle sits in a picture of a given size; the margin
// leaves room for the north mark above the circle.
struct StereonetFrame {
  PixelPoint centre;
  double radius = 1;  // pixels per primitive radius

  static StereonetFrame Fit(double width, double height);
  PixelPoint ToPixel(PlotPoint p) const;
  PlotPoint ToPicture(PixelPoint p) const;
};

// What a shape is; each role has one paint and, in SVG, one class name.
enum class StereonetRole {
  Net,
  Primitive,
  NorthMark,
  Plane,
  Striae,
  Movement,
  HighlightedPlane,
  HighlightedStriae,
  HighlightedMovement,
};

// The class attribute of a role's shapes in SVG ("plane", "striae", ...).
std::string_view RoleName(StereonetRole role);

struct StereonetPaint {
  std::uint32_t stroke = 0;  // 0xRRGGBB
  double width = 1;          // pixels
  bool filled = false;       // closed paths and circles filled with the stroke colour
};

class StereonetCanvas {
 public:
  virtual ~StereonetCanvas() = default;
  // The shapes that follow, until the next call, have this role and paint;
  // `role` names them (in SVG, their class): RoleName of a StereonetRole,
  // or the name of a shape that another figure draws.
  virtual void BeginRole(std::string_view role, const StereonetPaint& paint) = 0;
  // recordNumber is 0 for shapes that belong to no record.
  virtual void Path(std::span<const PixelPoint> points, bool closed, int recordNumber) = 0;
  virtual void Circle(PixelPoint centre, double radius, int recordNumber) = 0;
};

enum class StereonetLayer {
  Base,        // net, primitive, north mark and every record, as if nothing were highlighted
  Highlights,  // the highlighted records again, on top of the base
};

void DrawStereonet(const StereonetPicture& picture, const StereonetFrame& frame, StereonetLayer layer,
                   StereonetCanvas& canvas);

// Both layers: the picture as exported.
void DrawStereonet(const StereonetPicture& picture, const StereonetFrame& frame, StereonetCanvas& canvas);

// What every net shares, for figures drawn over a net of their own: the
// picture's 10-degree net (if it has one), the primitive and the north mark.
void DrawNetFramework(const StereonetPicture& picture, const StereonetFrame& frame, StereonetCanvas& canvas);

// An arrow of the stereonet's size from `from` along the unit picture
// direction `direction`, in the current role's paint (filled for the head).
void DrawArrow(PlotPoint from, PlotPoint direction, int recordNumber, const StereonetFrame& frame,
               StereonetCanvas& canvas);

// Sizes are set for a primitive of this many pixels and scale with it.
inline constexpr double DesignRadius = 250;

}  // namespace kelvane
