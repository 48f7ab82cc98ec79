#pragma once
// The application object: the program's font, and the top-level error box,
// where an error of any kind that no command catches ends that command with
// a sentence naming what failed (see Activity) while the program goes on running.

#include <QApplication>
#include <functional>
#include <utility>

namespace kelvane {

class KelvaneApplication : public QApplication {
 public:
  using ErrorReport = std::function<void(const QString& message)>;

  KelvaneApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
  // Where escaped errors are shown, an error box unless replaced; returns the report it replaces.
  ErrorReport SetErrorReport(ErrorReport report) { return std::exchange(report_, std::move(report)); }

 private:
  ErrorReport report_;
};

}  // namespace kelvane
