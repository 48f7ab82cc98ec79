#include "app/HeaderPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <algorithm>

#include "app/ResultGridView.h"

namespace kelvane {

namespace {
void Paint(QWidget* widget, const QColor& background, const QColor& text) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Button, background);
  palette.setColor(QPalette::ButtonText, text);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// A flat coloured panel with its caption centred, placed inside the band.
QLabel* ColumnCaption(QWidget* band, const char* name, const QString& text, const QRect& place,
                      const QColor& background, const QColor& textColour) {
  auto* caption = new QLabel(text, band);
  caption->setObjectName(name);
  caption->setAlignment(Qt::AlignCenter);
  caption->setGeometry(place);
  Paint(caption, background, textColour);
  return caption;
}
}  // namespace

HeaderPanel::HeaderPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("Panel_base");
  setFixedHeight(40);
  const QColor teal(0, 128, 128);
  const QColor white(Qt::white);
  const QColor windowText = palette().color(QPalette::WindowText);
  Paint(this, teal, white);
  captions_[0] = ColumnCaption(this, "Panel_original_data", "Original Data", {32, 0, 143, 40}, QColor(255, 255, 0),
                               windowText);
  captions_[1] = ColumnCaption(this, "Panel_reformatted_data", "Reformatted Data", {175, 0, 174, 20},
                               QColor(128, 0, 0), white);
  captions_[2] = ColumnCaption(this, "Panel4", "Fault Plane", {175, 20, 87, 20}, QColor(128, 128, 0), white);
  captions_[3] = ColumnCaption(this, "Panel5", "Striae", {262, 20, 87, 20}, QColor(0, 128, 0), white);

  CheckBox_projection = new QCheckBox("Projection (azimuth/plunge)", this);
  CheckBox_projection->setObjectName("CheckBox_projection");
  // Where the substitute font runs wider than the original, widen rather than clip.
  CheckBox_projection->setGeometry(360, -4, std::max(161, CheckBox_projection->sizeHint().width()), 29);
  CheckBox_projection->setChecked(true);
  Paint(CheckBox_projection, teal, white);

  Label1 = new QLabel("onto Fault Plane", this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(380, 24, std::max(84, Label1->sizeHint().width()), 12);
  Paint(Label1, teal, white);
}

void HeaderPanel::FollowColumns(const ResultGridView& grid) {
  // First and last grid column under each caption; "Original Data" also
  // covers the grid line before its first column.
  const int spans[4][2] = {{1, 2}, {3, 6}, {3, 4}, {5, 6}};
  for (int caption = 0; caption < 4; ++caption) {
    const int left = grid.ColumnStart(spans[caption][0]) - (caption == 0 ? ResultGridView::GridLineWidth : 0);
    QRect place = captions_[caption]->geometry();
    place.setLeft(left);
    place.setWidth(grid.ColumnStart(spans[caption][1] + 1) - left);
    captions_[caption]->setGeometry(place);
  }
  // The check box and its second line stand over the Sense column, as they do at the widths above.
  const int sense = grid.ColumnStart(7);
  CheckBox_projection->move(sense + 11, CheckBox_projection->y());
  Label1->move(sense + 31, Label1->y());
}

}  // namespace kelvane
