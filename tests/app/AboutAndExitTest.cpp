// The modeless About window, Exit, and the top-level error box.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <optional>
#include <stdexcept>

#include "WindowFixture.h"
#include "app/Activity.h"
#include "app/KelvaneApplication.h"
#include "app/TFormAbout.h"

namespace kelvane {
namespace {

using AboutAndExitTest = WindowFixture;

TEST_F(AboutAndExitTest, AboutShowsSixLinesModelessAndHidesOnOkOrCloseBox) {
  window->show();
  TFormAbout* about = window->About();
  window->OptionAbout->trigger();
  ASSERT_TRUE(about->isVisible());
  EXPECT_FALSE(about->isModal());
  EXPECT_EQ(about->windowTitle(), "About Kelvane");
  const QStringList lines = about->Lines();
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], "Kelvane (ver. 2.2)");
  EXPECT_EQ(lines[1], "");
  EXPECT_TRUE(lines.join(' ').contains("Kelvane developers"));

  window->OptionAbout->trigger();  // already showing: nothing happens
  EXPECT_TRUE(about->isVisible());
  about->OkButton()->click();
  EXPECT_FALSE(about->isVisible());

  window->OptionAbout->trigger();
  EXPECT_TRUE(about->isVisible());
  EXPECT_EQ(about->Lines(), lines);
  about->close();  // the close box
  EXPECT_FALSE(about->isVisible());
}

TEST_F(AboutAndExitTest, ExitEndsTheProgramWhileAboutShows) {
  window->show();
  bool aboutWasShowing = false;
  QTimer::singleShot(0, window.get(), [&] {
    window->OptionAbout->trigger();
    aboutWasShowing = window->About()->isVisible();
    window->Exit1->trigger();
  });
  // A watchdog, should Exit fail; gone with the test, so that it never ends a later test's event loops.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(1); });
  watchdog.start(5000);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(aboutWasShowing);
  // The last window's closing posted a quit of its own, which would end the next tests' dialogs at once.
  QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
}

// An object whose event handling fails with `error`, inside an activity when one is named.
template <typename Error>
class FailingObject : public QObject {
 public:
  FailingObject(Error error, QString activity) : error_(error), activity_(std::move(activity)) {}
  bool event(QEvent*) override {
    std::optional<Activity> activity;
    if (!activity_.isEmpty()) activity.emplace(activity_);
    throw error_;
  }

 private:
  Error error_;
  QString activity_;
};

TEST_F(AboutAndExitTest, EscapedErrorReachesTheErrorBoxAsASentenceAndTheProgramGoesOn) {
  auto* application = static_cast<KelvaneApplication*>(QApplication::instance());
  QStringList shown;
  const KelvaneApplication::ErrorReport previous =
      application->SetErrorReport([&](const QString& message) { shown << message; });
  FailingObject<std::runtime_error> inExport(std::runtime_error("Disk full"), "Cannot write the file k.xlsx");
  FailingObject<std::bad_alloc> inLoad(std::bad_alloc(), "Cannot open the file book.txt");
  FailingObject<int> unnamed(42, {});
  for (QObject* failing : std::initializer_list<QObject*>{&inExport, &inLoad, &unnamed}) {
    QEvent event(QEvent::User);
    EXPECT_FALSE(QApplication::sendEvent(failing, &event));
  }
  EXPECT_EQ(shown, QStringList({"Cannot write the file k.xlsx: Disk full",
                                "Cannot open the file book.txt: Cannot allocate memory",
                                "Kelvane could not finish the command: an unknown error"}));
  application->SetErrorReport(previous);
}

}  // namespace
}  // namespace kelvane
