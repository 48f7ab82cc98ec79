/*
 * Turns a figure's canvas calls into SVG text, appended piece by piece to one string. Each role
 * opens a group that carries its colours and pen width, so the shapes inside need only a class,
 * their geometry and perhaps a record number. SvgDrawing writes the header and white background,
 * runs the drawing function on a canvas, then adds the end tag; the stereonet functions build on
 * it.
 */
#include "stereonet/StereonetSvg.h"

#include <charconv>
#include <cstdio>

#include "files/AtomicFile.h"
#include "stereonet/StereonetDrawing.h"

namespace kelvane {
namespace {

class SvgCanvas : public StereonetCanvas {
 public:
  explicit SvgCanvas(std::string& out) : out_(out) {}
  // No later role closes the last group, so the destructor does; the string must outlive the
  // canvas.
  ~SvgCanvas() override { CloseGroup(); }

  void BeginRole(std::string_view role, const StereonetPaint& paint) override {
    // Groups sit side by side and are never nested, so the previous role's must end before this
    // one starts.
    CloseGroup();
    role_ = role;
    const std::string colour = Colour(paint.stroke);
    out_ += "<g stroke=\"" + colour + "\" fill=\"" + (paint.filled ? colour : std::string("none")) +
            "\" stroke-width=\"";
    Number(paint.width);
    out_ += "\" stroke-linejoin=\"round\">\n";
    groupOpen_ = true;
  }

  void Path(std::span<const PixelPoint> points, bool closed, int recordNumber) override {
    if (points.empty()) return;
    Open("path", recordNumber);
    out_ += " d=\"";
    for (std::size_t i = 0; i < points.size(); ++i) {
      out_ += i == 0 ? 'M' : 'L';
      Number(points[i].x);
      out_ += ' ';
      Number(points[i].y);
    }
    if (closed) out_ += 'Z';
    out_ += "\"/>\n";
  }

  void Circle(PixelPoint centre, double radius, int recordNumber) override {
    Open("circle", recordNumber);
    out_ += " cx=\"";
    Number(centre.x);
    out_ += "\" cy=\"";
    Number(centre.y);
    out_ += "\" r=\"";
    Number(radius);
    out_ += "\"/>\n";
  }

 private:
  void Open(std::string_view element, int recordNumber) {
    out_ += '<';
    out_ += element;
    out_ += " class=\"";
    out_ += role_;
    out_ += '"';
    // A number of zero or less leaves the attribute out.
    if (recordNumber > 0) out_ += " data-record=\"" + std::to_string(recordNumber) + '"';
  }

  void CloseGroup() {
    if (groupOpen_) out_ += "</g>\n";
    // Cleared so that closing again, from the next role or the destructor, writes no second end
    // tag.
    groupOpen_ = false;
  }

  // Two decimals: a hundredth of a pixel, exact enough to zoom into.
  void Number(double value) {
    char buffer[32];
    // to_chars uses a decimal point whatever the locale, as SVG requires: 12.5 becomes 12.50.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    out_.append(buffer, result.ptr);
  }

  static std::string Colour(std::uint32_t rgb) {
    char buffer[8];
    // The mask limits the output to six digits, which with '#' and the terminator exactly fill the
    // buffer: 0xFF8C00 gives #FF8C00.
    std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return buffer;
  }

  std::string& out_;
  std::string role_;
  bool groupOpen_ = false;
};

}  // namespace

std::string SvgDrawing(int width, int height, const DrawingFunction& draw) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                    w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + ' ' + h + "\">\n" +
                    "<rect class=\"background\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#FFFFFF\"/>\n";
  {
    // The inner block destroys the canvas, and so closes its last group, before the document's end
    // tag is appended.
    SvgCanvas canvas(out);
    draw(canvas, width, height);
  }
  out += "</svg>\n";
  return out;
}

std::string StereonetSvg(const StereonetPicture& picture, int width, int height) {
  return SvgDrawing(width, height, [&](StereonetCanvas& canvas, double w, double h) {
    DrawStereonet(picture, StereonetFrame::Fit(w, h), canvas);
  });
}

bool WriteStereonetSvg(const std::string& path, const StereonetPicture& picture, int width, int height,
                       std::string& error) {
  return WriteFileAtomically(path, StereonetSvg(picture, width, height), error);
}

}  // namespace kelvane
