/*
 * Builds a small window of fixed size from absolute positions: a white panel with the icon and the
 * text, and the OK button below it. The text is one label made from AboutLines, and Lines() reads
 * it back from there.
 */
#include "app/TFormAbout.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "app/Icons.h"

namespace kelvane {

namespace {
const QStringList AboutLines = {
    "Kelvane (ver. 2.2)",
    "",
    "Written by the Kelvane developers",
    "for structural geologists.",
    "The Kelvane project:",
    "fault-slip data reformatting.",
};
}  // namespace

TFormAbout::TFormAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("FormAbout");
  setWindowTitle("About Kelvane");
  setModal(false);
  setFixedSize(234, 171);

  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setGeometry(0, 0, 233, 137);
  panel->setFrameStyle(QFrame::Box | QFrame::Plain);
  panel->setStyleSheet("#Panel1 { background-color: white; border: 1px solid black; }");

  auto* image = new QLabel(panel);
  image->setObjectName("Image1");
  image->setGeometry(184, 8, 32, 32);
  image->setPixmap(PixmapOf(Picture::Program, 32));

  // Text that can be neither edited nor selected, in black.
  Memo1 = new QLabel(AboutLines.join('\n'), panel);
  Memo1->setObjectName("Memo1");
  // Six lines of the substitute font need a few pixels more than the original's 81.
  Memo1->setGeometry(8, 48, 217, std::max(81, Memo1->sizeHint().height()));
  Memo1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Memo1->setTextInteractionFlags(Qt::NoTextInteraction);
  Memo1->setStyleSheet("color: black; background: transparent;");

  Button_OK = new QPushButton("OK", this);
  Button_OK->setObjectName("Button_OK");
  Button_OK->setGeometry(155, 144, 75, 25);
  // Buttons in a QDialog are auto-default, which lets Enter press them; this one is not.
  Button_OK->setAutoDefault(false);
  connect(Button_OK, &QPushButton::clicked, this, &TFormAbout::Button_OKClick);

  // The available area leaves out taskbars. The size must be fixed before this, since half of it
  // is taken off the centre; with no screen the window stays where the system puts it.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// Splitting at LF undoes the join, so the empty second line comes back too.
QStringList TFormAbout::Lines() const { return Memo1->text().split('\n'); }

void TFormAbout::Button_OKClick() { hide(); }

}  // namespace kelvane
