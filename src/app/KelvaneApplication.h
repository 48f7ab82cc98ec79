#pragma once
// The application object: the program's font, and the top-level error box,
// where an error that no command catches ends that command with its own
// message while the program goes on running.

#include <QApplication>
#include <functional>

namespace kelvane {

class KelvaneApplication : public QApplication {
 public:
  using ErrorReport = std::function<void(const QString& message)>;

  KelvaneApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
  // Where escaped errors are shown; an error box unless replaced.
  void SetErrorReport(ErrorReport report) { report_ = std::move(report); }

 private:
  ErrorReport report_;
};

}  // namespace kelvane
