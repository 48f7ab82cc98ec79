#pragma once
// The program's own pictures, drawn from the SVG files beside this one.

#include <QIcon>

namespace kelvane {

enum class Picture { Open, Save, DipDirection, RightHandRule, LeftHandRule, Exit, Program, Stereonet };

// The picture at 16, 24, 32 and 48 pixels.
QIcon IconOf(Picture picture);
QPixmap PixmapOf(Picture picture, int size);

}  // namespace kelvane
