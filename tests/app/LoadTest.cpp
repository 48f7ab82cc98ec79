// Every way into the load sequence, and each of its messages.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QProgressBar>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <functional>

#include "WindowFixture.h"

namespace kelvane {
namespace {

// Five lines hold three faults, with a comment line and a blank line between them. The grid gets
// five rows, but the faults fill rows 1 to 3 without gaps: the H line is fifth in the file and
// shows in row 3.
const QByteArray ThreeFaults = "# site 1\nNS60E 30/40 N # first\nEW30N R30E R\n\nH AN30E N\n";

class LoadTest : public WindowFixture {
 protected:
  // Drops files on the window the way the desktop does, and lets the queued load run.
  void Drop(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    DropUrls(urls);
  }

  void OpenFromMenu(const QString& path) {
    // The answer is queued first because the dialog is asked for while trigger() runs.
    dialogs->openAnswers.push_back(path);
    window->Open1->trigger();
  }

  void OpenFromToolButton(const QString& path) {
    dialogs->openAnswers.push_back(path);
    // Clicks the button the tool bar made for the action, so the path from button to action is
    // tested too.
    qobject_cast<QToolButton*>(window->ToolBar()->widgetForAction(window->Open1))->click();
  }

  // Positions the progress bar took, in order.
  static QList<int> Positions(const QSignalSpy& spy) {
    QList<int> positions;
    for (const QList<QVariant>& call : spy) positions << call.at(0).toInt();
    return positions;
  }

  void ExpectThreeFaultsShown(const QString& name) {
    EXPECT_EQ(Panel(0), name);
    EXPECT_EQ(Panel(1), "Number of Fault = 3");
    EXPECT_EQ(window->Model()->rowCount(), 5);  // one row per line
    // The written lineation 30/40 is shown moved onto the plane, as 29.4 and 40.4. The misfit is
    // the angle between the two: 0.6 of trend at plunge 40 is about 0.46, which with 0.4 of plunge
    // gives about 0.6 degrees.
    const QStringList first = {"NS60E", "30/40", "90.0", "60.0", "29.4", "40.4", "N", "Misfit=0.6 # first"};
    for (int column = 1; column <= 8; ++column) EXPECT_EQ(Shown(column, 1), first[column - 1]) << column;
    EXPECT_EQ(Shown(1, 3), "H");
    EXPECT_TRUE(dialogs->messages.isEmpty());
  }
};

TEST_F(LoadTest, EveryEntryPointRunsTheOneLoadSequence) {
  const std::pair<const char*, std::function<void(const QString&)>> entries[] = {
      {"File > Open", [this](const QString& path) { OpenFromMenu(path); }},
      {"tool button 1", [this](const QString& path) { OpenFromToolButton(path); }},
      {"dropped file", [this](const QString& path) { Drop({path}); }},
      {"command line", [this](const QString& path) { window->LoadFile(path); }},
  };
  const QString path = WriteFile("faults.txt", ThreeFaults);
  for (const auto& [name, enter] : entries) {
    SCOPED_TRACE(name);
    FreshWindow();
    // Both spies watch objects of the current window, so they are made after FreshWindow and
    // before the load.
    QSignalSpy progress(window->Status()->ProgressBar(), &QProgressBar::valueChanged);
    QSignalSpy resets(window->Model(), &QAbstractItemModel::modelReset);
    enter(path);
    // valueChanged fires only when the value changes, so this is the exact path of the bar: four
    // steps, then back to 0.
    EXPECT_EQ(Positions(progress), QList<int>({1, 2, 3, 4, 0}));
    EXPECT_EQ(resets.count(), 1);
    ExpectThreeFaultsShown("faults.txt");
    EXPECT_TRUE(window->Document().LoadedLines().empty());
  }
}

TEST_F(LoadTest, CancelledOpenOnlyResetsTheProgressBar) {
  window->LoadFile(WriteFile("faults.txt", ThreeFaults));
  // Moves the bar off zero, so that the cancelled dialog has something to reset.
  window->Status()->ShowProgress(3);
  QSignalSpy resets(window->Model(), &QAbstractItemModel::modelReset);
  dialogs->openAnswers.push_back(FakeDialogs::Cancel);
  window->Open1->trigger();
  EXPECT_EQ(window->Status()->ProgressBar()->value(), 0);
  EXPECT_EQ(resets.count(), 0);
  ExpectThreeFaultsShown("faults.txt");
}

TEST_F(LoadTest, RefusedLoadsShowTheirMessageAndKeepThePreviousLoad) {
  // One line more than the longest file accepted, which has 32766 lines.
  QByteArray tooLong;
  for (int line = 0; line < 32767; ++line) tooLong += "NS60E 30/40 N\n";
  QDir(folder.path()).mkdir("a folder");
  const struct {
    const char* name;
    QString path;
    QString message;
    // The bar goes back to 0 when the file cannot be read, but stays at 1 when it has too many
    // lines.
    int progressAfter;
  } cases[] = {
      {"missing file", folder.filePath("missing.txt"), "Cannot open the file missing.txt: No such file or directory", 0},
      {"folder", folder.filePath("a folder"), "Cannot open the file a folder: Is a directory", 0},
      {"32767 lines", WriteFile("long.txt", tooLong), "The data file contains too many data.", 1},
  };
  window->LoadFile(WriteFile("faults.txt", ThreeFaults));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs->messages.clear();
    Drop({c.path});
    EXPECT_EQ(dialogs->messages, QStringList({c.message}));
    EXPECT_EQ(window->Status()->ProgressBar()->value(), c.progressAfter);
    // ExpectThreeFaultsShown requires an empty message list, so the refusal just checked is
    // removed first.
    dialogs->messages.clear();
    ExpectThreeFaultsShown("faults.txt");
  }
}

TEST_F(LoadTest, LongestAcceptedFileLoads) {
  QByteArray longest;
  for (int line = 0; line < 32766; ++line) longest += "NS60E 30/40 N\n";
  window->LoadFile(WriteFile("longest.txt", longest));
  EXPECT_TRUE(dialogs->messages.isEmpty());
  EXPECT_EQ(Panel(1), "Number of Fault = 32766");
  EXPECT_EQ(window->Model()->rowCount(), 32766);
  // Column 0 carries the row number, so the last row is checked to be in place.
  EXPECT_EQ(Shown(0, 32766), "32766");
}

TEST_F(LoadTest, TwoDroppedFilesAreRefusedWithoutALoad) {
  const QString first = WriteFile("one.txt", ThreeFaults);
  const QString second = WriteFile("two.txt", ThreeFaults);
  QSignalSpy progress(window->Status()->ProgressBar(), &QProgressBar::valueChanged);
  Drop({first, second});
  EXPECT_EQ(dialogs->messages,
            QStringList({"Plural files were dropped.\r\nThis application accept only one file at a time."}));
  // No step at all means the refusal comes before the load sequence begins.
  EXPECT_EQ(progress.count(), 0);
  EXPECT_EQ(Panel(0), "");
  EXPECT_EQ(Panel(1), "");
}

TEST_F(LoadTest, SecondLoadLeavesNothingOfTheFirst) {
  window->LoadFile(WriteFile("faults.txt", ThreeFaults));
  // Five lines again, so the grid keeps the height of the first load and a cell left over in rows
  // 2 to 5 would show. Only the first line holds a fault.
  window->LoadFile(WriteFile("one.txt", "N20EV AN20E D\n\n\n\n\n"));
  EXPECT_EQ(Panel(0), "one.txt");
  EXPECT_EQ(Panel(1), "Number of Fault = 1");
  EXPECT_EQ(Shown(1, 1), "N20EV");
  for (int row = 2; row <= 5; ++row)
    for (int column = 1; column <= 8; ++column) EXPECT_EQ(Shown(column, row), "") << row << ',' << column;
}

}  // namespace
}  // namespace kelvane
