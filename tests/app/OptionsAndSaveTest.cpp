// The option items, the projection check box and both save formats.

#include <QCheckBox>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>

#include "WindowFixture.h"
#include "app/HeaderPanel.h"
#include "presentation/OutputFormats.h"

namespace kelvane {
namespace {

// The first fault has its lineation slightly off its plane, so projected and written angles
// differ. The comment line counts as a row when the grid is saved.
const QByteArray Faults = "NS60E 30/40 N # first\nNX30E 30/40 N\n# comment\n";

class OptionsAndSaveTest : public WindowFixture {
 protected:
  void SetUp() override { window->LoadFile(WriteFile("faults.txt", Faults)); }

  // Columns 3 to 6 of grid row 1.
  QStringList Angles() const { return {Shown(3, 1), Shown(4, 1), Shown(5, 1), Shown(6, 1)}; }

  // Saves under the name through the given action, or through the tool button when via is null,
  // and returns the bytes written. The answers are queued before the trigger because the save asks
  // for them while it runs.
  QByteArray Saved(const QString& name, QAction* via) {
    const QString path = folder.filePath(name);
    SaveAnywayIfErrors();
    dialogs->saveAnswers.push_back(path);
    if (via)
      via->trigger();
    else
      qobject_cast<QToolButton*>(window->ToolBar()->widgetForAction(window->Save1))->click();
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
    return ReadFile(path);
  }
};

TEST_F(OptionsAndSaveTest, OptionItemsRedisplayAtOnce) {
  // The cases build on each other, since each item is triggered in the state the last one left.
  // Integer1 turns 180.0 into 180, and OptionLHR then shows 0 still without decimals, until Float1
  // brings them back.
  const struct {
    QAction* TFormMain::*item;
    QStringList angles;
  } cases[] = {
      {&TFormMain::OptionRHR, {"180.0", "60.0", "29.4", "40.4"}},
      {&TFormMain::Integer1, {"180", "60", "29", "40"}},
      {&TFormMain::OptionLHR, {"0", "60", "29", "40"}},
      {&TFormMain::OptionLHR, {"0", "60", "29", "40"}},  // the checked item again
      {&TFormMain::OptionDD, {"90", "60", "29", "40"}},
      {&TFormMain::Float1, {"90.0", "60.0", "29.4", "40.4"}},
  };
  for (const auto& c : cases) {
    QAction* item = (*window).*c.item;
    SCOPED_TRACE(item->text().toStdString());
    QSignalSpy resets(window->Model(), &QAbstractItemModel::modelReset);
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(Angles(), c.angles);
    // One redisplay for each trigger, even when the item was already checked.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(Shown(8, 1), "Misfit=0.6 # first");  // the remark comes back, as composed at load
  }
  // The last choices were OptionDD and Float1, so the items they replaced must have lost their
  // check marks.
  EXPECT_FALSE(window->Integer1->isChecked());
  EXPECT_FALSE(window->OptionRHR->isChecked() || window->OptionLHR->isChecked());
}

TEST_F(OptionsAndSaveTest, ProjectionCheckBoxTakesEffectAtTheNextLoad) {
  QSignalSpy resets(window->Model(), &QAbstractItemModel::modelReset);
  window->Header()->ProjectionCheckBox()->click();
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(Angles(), QStringList({"90.0", "60.0", "29.4", "40.4"}));
  // The option itself changes at once; only the grid waits for a load.
  EXPECT_FALSE(window->CurrentOptions().projectStriae);
  window->LoadFile(folder.filePath("faults.txt"));
  // Without projection the lineation appears as written, 30/40, instead of 29.4 and 40.4.
  EXPECT_EQ(Angles(), QStringList({"90.0", "60.0", "30.0", "40.0"}));
}

TEST_F(OptionsAndSaveTest, SaveWritesWhatTheGridShowsInTheFormatOfTheExtension) {
  // Moves the first angle from 90.0 to 180.0, so a save that ignored the display options would
  // fail the first-line check.
  window->OptionRHR->trigger();
  // Only the last extension counts, in upper or lower case: result.mvx.txt is text and RESULT.MVX
  // is not. A name without an extension is saved as text.
  const struct {
    const char* name;
    bool viaMenu;
    QByteArray firstLine;
  } cases[] = {
      {"result.txt", true, "NS60E\t30/40\t180.0\t60.0\t29.4\t40.4\tN\tMisfit=0.6 # first\r\n"},
      {"result.mvx.txt", false, "NS60E\t30/40\t180.0\t60.0\t29.4\t40.4\tN\tMisfit=0.6 # first\r\n"},
      {"result", true, "NS60E\t30/40\t180.0\t60.0\t29.4\t40.4\tN\tMisfit=0.6 # first\r\n"},
      {"RESULT.MVX", true, "180.0  60.0  29.4  40.4  N\r\n"},
      {"result.Mvx", false, "180.0  60.0  29.4  40.4  N\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = Saved(c.name, c.viaMenu ? window->Save1 : nullptr);
    const std::string shown = FormatGrid(window->Document().Grid(), FormatForFileName(c.name));
    EXPECT_EQ(bytes.toStdString(), shown);
    // The comparison above uses the program's own formatter, so this fixed line catches a mistake
    // that both sides would share.
    EXPECT_TRUE(bytes.startsWith(c.firstLine));
    // Three input lines give three line ends in either format, the comment line included.
    EXPECT_EQ(bytes.count("\r\n"), 3);
  }
}

TEST_F(OptionsAndSaveTest, CancelledSaveWritesNothing) {
  SaveAnywayIfErrors();
  dialogs->saveAnswers.push_back(FakeDialogs::Cancel);
  window->Save1->trigger();
  EXPECT_TRUE(QDir(folder.path()).entryList({"*.txt"}).contains("faults.txt"));
  // The one file is the faults.txt that SetUp wrote.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(OptionsAndSaveTest, FailedSaveShowsTheFileNameAndTouchesNothing) {
  const QString target = WriteFile("kept.txt", "old contents\n");
  // In the second case a path component is an existing file, whose contents are checked at the
  // end.
  const struct {
    const char* name;
    QString path;
  } cases[] = {
      {"missing folder", folder.filePath("no such folder/out.txt")},
      {"a file taken for a folder", target + "/out.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs->errors.clear();
    SaveAnywayIfErrors();
    dialogs->saveAnswers.push_back(c.path);
    window->Save1->trigger();
    // Stops here if the count is wrong, because the next line reads the first error.
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors[0].contains("out.txt")) << dialogs->errors[0].toStdString();
    EXPECT_TRUE(dialogs->messages.isEmpty());
  }
  EXPECT_EQ(ReadFile(target), "old contents\n");
}

}  // namespace
}  // namespace kelvane
