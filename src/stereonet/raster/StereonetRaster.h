#pragma once
// The stereonet painted with Qt: onto a widget's painter, into an image, or
// into PNG bytes. Needs only Qt's Gui module and no QGuiApplication (the
// picture holds no text: the north mark's letter is drawn as lines), so it
// draws on any thread and headless: the converter's PNG module is made of it.

#include <QImage>
#include <QPainter>
#include <QSize>
#include <atomic>
#include <string>

#include "stereonet/StereonetDrawing.h"
#include "stereonet/StereonetExport.h"

namespace kelvane {

// The size of an exported picture, from the window and the converter alike.
inline constexpr QSize ExportedStereonetSize{ExportedStereonetSide, ExportedStereonetSide};

// Paints one layer of the picture with antialiasing. A view caches the base
// layer in an image (redrawn on a new picture or a resize) and paints the
// highlights over a copy of it. Painting that a newer request has made
// useless stops early: once `stop` is set, nothing more is drawn.
void PaintStereonet(QPainter& painter, const StereonetPicture& picture, const StereonetFrame& frame,
                    StereonetLayer layer, const std::atomic<bool>* stop = nullptr);

// Both layers on white, fitted to the size. A null image when the size is
// empty or too large to allocate.
QImage RenderStereonet(const StereonetPicture& picture, QSize size);

// The rendered picture as PNG bytes; false when it cannot be rendered or encoded.
bool EncodeStereonetPng(const StereonetPicture& picture, QSize size, std::string& bytes);

// The picture exported as ExportStereonet does, with the PNG drawn here.
inline bool ExportStereonet(const std::string& path, const StereonetPicture& picture, QSize size, std::string& error) {
  const PngEncoder drawHere = [](const StereonetPicture& shown, int width, int height, std::string& bytes,
                                 std::string&) { return EncodeStereonetPng(shown, QSize(width, height), bytes); };
  return ExportStereonet(path, picture, size.width(), size.height(), drawHere, error);
}

}  // namespace kelvane
