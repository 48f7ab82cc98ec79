#pragma once
// The stereonet and the other figures painted with Qt: onto a widget's
// painter, into an image, or into PNG bytes. Needs only Qt's Gui module and
// no QGuiApplication (the figures hold no text that needs fonts: the north
// mark's letter is drawn as lines), so it draws on any thread and headless:
// the converter's PNG module is made of it.

#include <QImage>
#include <QPainter>
#include <QSize>
#include <atomic>
#include <string>

#include "stereonet/StereonetExport.h"

namespace kelvane {

// The size of an exported picture, from the window and the converter alike.
inline constexpr QSize ExportedStereonetSize{ExportedStereonetSide, ExportedStereonetSide};

// Any figure painted with antialiasing onto a painter whose device is
// width x height pixels, or into an image on white (a null image when the
// size is empty or too large to allocate). Painting that a newer request
// has made useless stops early: once `stop` is set, nothing more is drawn.
void PaintDrawing(QPainter& painter, double width, double height, const DrawingFunction& draw,
                  const std::atomic<bool>* stop = nullptr);
QImage RenderDrawing(QSize size, const DrawingFunction& draw);

// The figure rendered as PNG bytes; false when it cannot be rendered or encoded.
bool EncodeDrawingPng(const DrawingFunction& draw, QSize size, std::string& bytes);

// Paints one layer of the picture with antialiasing. A view caches the base
// layer in an image (redrawn on a new picture or a resize) and paints the
// highlights over a copy of it.
void PaintStereonet(QPainter& painter, const StereonetPicture& picture, const StereonetFrame& frame,
                    StereonetLayer layer, const std::atomic<bool>* stop = nullptr);

// Both layers on white, fitted to the size. A null image when the size is
// empty or too large to allocate.
QImage RenderStereonet(const StereonetPicture& picture, QSize size);

// The rendered picture as PNG bytes; false when it cannot be rendered or encoded.
bool EncodeStereonetPng(const StereonetPicture& picture, QSize size, std::string& bytes);

// ExportDrawing with the PNG drawn here.
inline bool ExportDrawing(const std::string& path, QSize size, const DrawingFunction& draw, std::string_view figure,
                          std::string& error) {
  const PngEncoder drawHere = [](const DrawingFunction& shown, int width, int height, std::string& bytes,
                                 std::string&) { return EncodeDrawingPng(shown, QSize(width, height), bytes); };
  return ExportDrawing(path, size.width(), size.height(), draw, figure, drawHere, error);
}

// The stereonet exported as ExportDrawing does.
inline bool ExportStereonet(const std::string& path, const StereonetPicture& picture, QSize size, std::string& error) {
  return ExportDrawing(path, size, StereonetDrawingOf(picture), "stereonet", error);
}

}  // namespace kelvane
