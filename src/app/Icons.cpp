/*
 * Turns a Picture into its SVG resource and draws that at the size asked for. An icon gets a
 * separate drawing for each of its sizes, so small ones are not scaled down from a large one.
 */
#include "app/Icons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace kelvane {

namespace {
QString FileOf(Picture picture) {
  switch (picture) {
    case Picture::Open: return ":/icons/open.svg";
    case Picture::Save: return ":/icons/save.svg";
    case Picture::DipDirection: return ":/icons/dip-direction.svg";
    case Picture::RightHandRule: return ":/icons/right-hand-rule.svg";
    case Picture::LeftHandRule: return ":/icons/left-hand-rule.svg";
    case Picture::Exit: return ":/icons/exit.svg";
    case Picture::Program: return ":/icons/kelvane.svg";
    case Picture::Stereonet: return ":/icons/stereonet.svg";
  }
  // Reached only by a value outside the enum.
  return {};
}
}  // namespace

QPixmap PixmapOf(Picture picture, int size) {
  QPixmap pixmap(size, size);
  // A new pixmap's contents are undefined, and the drawing need not cover all of it.
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(FileOf(picture));
  QPainter painter(&pixmap);
  renderer.render(&painter);
  return pixmap;
}

QIcon IconOf(Picture picture) {
  QIcon icon;
  for (int size : {16, 24, 32, 48}) icon.addPixmap(PixmapOf(picture, size));
  return icon;
}

}  // namespace kelvane
