// The desktop program: `kelvane [FILE]` opens the main window, with FILE
// loaded when one is given, as a desktop opens a program on a file.

#include <string>

#include "app/FieldBookEditor.h"
#include "app/KelvaneApplication.h"
#include "app/TFormMain.h"
#include "files/SaveInterruption.h"

int main(int argc, char** argv) {
  kelvane::KelvaneApplication application(argc, argv);
  // A window killed by one of these ends as before, but never half way through a save; its
  // unsaved edits are in the recovery copy.
  kelvane::HoldEndingSignalsDuringSaves();
  kelvane::TFormMain window;
  window.show();
  window.Editor()->OfferRecovery();
  // The name's bytes as given: Qt's decoded arguments would lose a name that is not valid UTF-8.
  // (The application object has taken its own options out of argv.) Recovered edits come first.
  if (argc > 1 && !window.isWindowModified()) window.LoadFile(std::string(argv[1]));
  return application.exec();
}
