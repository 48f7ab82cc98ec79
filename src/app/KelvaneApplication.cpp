/*
 * Sets the program's name and font and catches what event handlers throw, since Qt's event loop is
 * not made to pass exceptions on.
 */
#include "app/KelvaneApplication.h"

#include <QFont>
#include <QMessageBox>

#include "app/Activity.h"
#include "document/FailureReason.h"

namespace kelvane {

KelvaneApplication::KelvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("Kelvane");
  setApplicationVersion("2.2");
  setDesktopFileName("kelvane");
  // Arial, 12 pixels high, where installed; else a sans serif of the same metrics (Liberation Sans).
  QFont font;
  font.setFamilies({"Arial", "Liberation Sans"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(12);
  setFont(font);
  report_ = [](const QString& message) { QMessageBox::critical(nullptr, QStringLiteral("Kelvane"), message); };
}

bool KelvaneApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // Has to stay inside the handler, where there is a current exception to describe.
    report_(Activity::FailureSentence(QString::fromLocal8Bit(ReasonOfCurrentException())));
  }
  // After an error the event counts as not handled.
  return false;
}

}  // namespace kelvane
