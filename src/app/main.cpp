// The desktop program: `kelvane [FILE]` opens the main window, with FILE
// loaded when one is given, as a desktop opens a program on a file.

#include "app/KelvaneApplication.h"
#include "app/TFormMain.h"

int main(int argc, char** argv) {
  kelvane::KelvaneApplication application(argc, argv);
  kelvane::TFormMain window;
  window.show();
  const QStringList arguments = QApplication::arguments();
  window.OfferRecovery();
  if (arguments.size() > 1 && !window.isWindowModified()) window.LoadFile(arguments.at(1));
  return application.exec();
}
