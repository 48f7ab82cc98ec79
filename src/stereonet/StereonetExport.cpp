/*
 * Picks the format from the file name's extension, builds the whole picture in memory and only
 * then hands it to the atomic writer, so a drawing that is refused never gets that far.
 */
#include "stereonet/StereonetExport.h"

#include "conversion/Letters.h"
#include "files/AtomicFile.h"
#include "files/FileReading.h"

namespace kelvane {

namespace {

std::string UpperExtension(const std::string& path) {
  const std::string name = FileNameOf(path);
  const auto dot = name.rfind('.');
  // The dot stays in the result: net.old.svg gives .SVG. A name without a dot gives an empty
  // string, which ExportDrawing refuses.
  return dot == std::string::npos ? std::string() : UpperCase(std::string_view(name).substr(dot));
}

}  // namespace

bool ExportDrawing(const std::string& path, int width, int height, const DrawingFunction& draw,
                   std::string_view figure, const PngEncoder& encodePng, std::string& error) {
  const std::string extension = UpperExtension(path);
  if (extension == ".PNG") {
    std::string bytes, reason;
    if (!encodePng(draw, width, height, bytes, reason)) {
      error = reason.empty() ? "the picture cannot be drawn at " + std::to_string(width) + " x " +
                                   std::to_string(height) + " pixels"
                             : reason;
      return false;
    }
    return WriteFileAtomically(path, bytes, error);
  }
  if (extension == ".SVG") {
    // Checked here for SVG only; a PNG's size is left to the encoder to judge.
    if (width <= 0 || height <= 0) {
      error = "the picture has no size";
      return false;
    }
    return WriteFileAtomically(path, SvgDrawing(width, height, draw), error);
  }
  error = "the " + std::string(figure) + " is written as .svg or .png";
  return false;
}

}  // namespace kelvane
