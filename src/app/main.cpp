// The desktop program: `kelvane [FILE]` opens the main window, with FILE
// loaded when one is given, as a desktop opens a program on a file.

#include <QFont>

#include "app/KelvaneApplication.h"
#include "app/TFormMain.h"

int main(int argc, char** argv) {
  kelvane::KelvaneApplication application(argc, argv);
  QApplication::setApplicationName("Kelvane");
  QApplication::setApplicationVersion("2.2");
  QApplication::setDesktopFileName("kelvane");
  // Arial where installed, else a sans serif of the same metrics (Liberation Sans).
  QFont font;
  font.setFamilies({"Arial", "Liberation Sans"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(12);
  QApplication::setFont(font);

  kelvane::TFormMain window;
  window.show();
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) window.LoadFile(arguments.at(1));
  return application.exec();
}
