#pragma once
// The stereonet painted with Qt: onto a widget's painter, into an image, or
// into a PNG file. Needs only Qt's Gui module and no QGuiApplication (the
// picture holds no text: the north mark's letter is drawn as lines), so the
// converter can write PNG headless.

#include <QImage>
#include <QPainter>
#include <QSize>
#include <string>

#include "stereonet/StereonetSvg.h"

namespace kelvane {

// The size of an exported picture, from the window and the converter alike.
inline constexpr QSize ExportedStereonetSize{800, 800};

// Any figure painted with antialiasing onto a painter whose device is
// width x height pixels, or into an image on white (a null image when the
// size is empty or too large to allocate).
void PaintDrawing(QPainter& painter, double width, double height, const DrawingFunction& draw);
QImage RenderDrawing(QSize size, const DrawingFunction& draw);

// Writes any figure as SVG or PNG by the extension of `path`, atomically;
// another extension is refused with an error naming the file and `figure`
// ("the stereonet is written as .svg or .png").
bool ExportDrawing(const std::string& path, QSize size, const DrawingFunction& draw, std::string_view figure,
                   std::string& error);

// Paints one layer of the picture with antialiasing. A view caches the base
// layer in a pixmap (redrawn on a new picture or a resize) and paints the
// highlights over it on each paint event.
void PaintStereonet(QPainter& painter, const StereonetPicture& picture, const StereonetFrame& frame,
                    StereonetLayer layer);

// Both layers on white, fitted to the size. A null image when the size is
// empty or too large to allocate.
QImage RenderStereonet(const StereonetPicture& picture, QSize size);

// The rendered picture as PNG bytes; false when it cannot be rendered or encoded.
bool EncodeStereonetPng(const StereonetPicture& picture, QSize size, std::string& bytes);

// Writes the PNG to `path` atomically; on failure the target is untouched
// and `error` names the file and the reason.
bool WriteStereonetPng(const std::string& path, const StereonetPicture& picture, QSize size, std::string& error);

// Chooses the format by the extension of `path`, ".svg" or ".png" in any
// case, and writes the picture of the given size. Any other name is refused
// with an error naming the file.
bool ExportStereonet(const std::string& path, const StereonetPicture& picture, QSize size, std::string& error);

}  // namespace kelvane
