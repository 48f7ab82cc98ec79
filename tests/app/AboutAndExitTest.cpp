// The modeless About window, Exit, and the top-level error box.

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "WindowFixture.h"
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

// An object whose event handling fails as a run-time error would.
class FailingObject : public QObject {
 public:
  bool event(QEvent*) override { throw std::runtime_error("Disk full"); }
};

TEST_F(AboutAndExitTest, EscapedErrorReachesTheErrorBoxAndTheProgramGoesOn) {
  auto* application = static_cast<KelvaneApplication*>(QApplication::instance());
  QStringList shown;
  application->SetErrorReport([&](const QString& message) { shown << message; });
  FailingObject failing;
  QEvent event(QEvent::User);
  EXPECT_FALSE(QApplication::sendEvent(&failing, &event));
  EXPECT_EQ(shown, QStringList({"Disk full"}));
}

}  // namespace
}  // namespace kelvane
