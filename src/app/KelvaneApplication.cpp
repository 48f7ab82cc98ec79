#include "app/KelvaneApplication.h"

#include <QMessageBox>
#include <exception>

namespace kelvane {

KelvaneApplication::KelvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {
  report_ = [](const QString& message) { QMessageBox::critical(nullptr, QStringLiteral("Kelvane"), message); };
}

bool KelvaneApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    report_(QString::fromLocal8Bit(error.what()));
  }
  return false;
}

}  // namespace kelvane
