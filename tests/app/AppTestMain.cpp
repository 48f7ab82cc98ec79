// The desktop program's tests run under one application object, offscreen.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/KelvaneApplication.h"

int main(int argc, char** argv) {
  // Nothing a test does may reach the real user's folders (recovery copies among them).
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  kelvane::KelvaneApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
