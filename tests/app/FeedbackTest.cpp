// What a newcomer reads: the Help page of notations and keys, the question
// that keeps Save from passing for Save Field Book, what an export says it
// wrote and left out, and the Qt dialogs' buttons, each with a mnemonic of
// its own.

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>

#include "WindowFixture.h"
#include "app/FieldBookEditor.h"
#include "app/HelpWindow.h"
#include "app/QtUserDialogs.h"
#include "app/SourceEditor.h"

namespace kelvane {
namespace {

using FeedbackTest = WindowFixture;

TEST_F(FeedbackTest, HelpShowsTheNotationsAsKelvaneConvertsThemAndTheKeys) {
  EXPECT_EQ(window->HelpAction()->shortcut(), QKeySequence(Qt::Key_F1));
  const QString page = HelpPage(window.get());
  // Every notation with its example and what the conversion makes of it.
  for (const char* shown : {"NS60E", "EW30N", "N30E60SE", "N20EV", "90.0 / 60.0", "0.0 / 30.0", "120.0 / 60.0",
                            "30/40", "R30E", "P20N", "AN20E", "normal", "reverse", "dextral", "sinistral"})
    EXPECT_TRUE(page.contains(shown)) << shown;
  // The keys, read from the menus.
  for (const char* key : {"Ctrl+O", "Ctrl+Shift+S", "F5", "F6", "Shift+F6", "F1"}) EXPECT_TRUE(page.contains(key)) << key;
  window->HelpAction()->trigger();
  EXPECT_TRUE(window->Help()->isVisible());
}

TEST_F(FeedbackTest, SaveWithUnsavedFieldBookEditsAsksWhichToSave) {
  const QString book = WriteFile("book.txt", "NS60E 30/40 N\n");
  window->LoadFile(book);
  window->Editor()->ViewSourceAction()->setChecked(true);
  window->Editor()->Source()->selectAll();
  window->Editor()->Source()->insertPlainText("NS60E 30/40 R\n");
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window->Editor()->ConversionPending(); }, 10000));
  // Save Field Book: the notes are saved, and no table is asked for.
  dialogs->tableOrBookAnswers = {TableOrFieldBook::Cancel, TableOrFieldBook::SaveFieldBook};
  window->Save1->trigger();
  EXPECT_EQ(ReadFile(book), "NS60E 30/40 N\n");
  window->Save1->trigger();
  EXPECT_EQ(ReadFile(book), "NS60E 30/40 R\n");
  EXPECT_EQ(dialogs->questions, QStringList({"table or book book.txt", "table or book book.txt"}));
  // With nothing unsaved, Save writes the table at once.
  dialogs->saveAnswers.push_back(folder.filePath("table.txt"));
  window->Save1->trigger();
  EXPECT_TRUE(ReadFile(folder.filePath("table.txt")).startsWith("NS60E\t30/40\t"));
  EXPECT_EQ(dialogs->questions.size(), 2);
}

TEST_F(FeedbackTest, ExportsSayWhatTheyWroteAndLeftOut) {
  const QString book = WriteFile("site3.txt", "NS60E 30/40 N\nNX30E 30/40 N\nNS60E 30/40 Q\n");
  window->LoadFile(book);
  dialogs->exportDataAnswers.push_back(folder.filePath("site3.fpl"));
  window->ExportDataAction()->trigger();
  EXPECT_EQ(dialogs->proposedExports, QStringList{folder.filePath("site3")});  // the book's name; the format adds its extension
  ASSERT_EQ(dialogs->messages.size(), 1);
  EXPECT_EQ(dialogs->messages[0], "Wrote 1 record to site3.fpl.\r\nLeft out 2 records: 1 sense not accepted, 1 plane not read.");
  EXPECT_EQ(dialogs->details[0].count('\n'), 2);  // each record left out, under the message's details

  dialogs->exportAnswers.push_back(folder.filePath("net.svg"));
  window->ExportStereonetAction()->trigger();
  EXPECT_EQ(dialogs->messages.value(1), "Wrote the stereonet to " + folder.filePath("net.svg") + ".");
}

// Runs `ask` with the Qt dialogs; while it waits on its modal dialog, checks
// that every button there has a mnemonic of its own, then closes the dialog.
QStringList ButtonsOf(const std::function<void()>& ask) {
  QStringList texts;
  QTimer look;
  look.setInterval(10);
  QObject::connect(&look, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible()) return;
    look.stop();
    for (const QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->isVisible()) texts << button->text();
    dialog->close();
  });
  look.start();
  ask();
  return texts;
}

TEST_F(FeedbackTest, EveryDialogButtonHasAMnemonicOfItsOwn) {
  QSettings settings(SettingsFile(), QSettings::IniFormat);
  QtUserDialogs qt(window.get(), &settings);
  const std::pair<const char*, std::function<void()>> questions[] = {
      {"unsaved edits", [&] { qt.AskAboutUnsavedEdits("book.txt"); }},
      {"errors", [&] { qt.AskToSaveWithErrors(3, 2); }},
      {"replace", [&] { qt.AskToReplaceFieldBook("book.txt"); }},
      {"recover", [&] { qt.AskToRecover("/home/a/book.txt", false); }},
      {"changed", [&] { qt.AskAboutChangedFile("book.txt"); }},
      {"table or book", [&] { qt.AskTableOrFieldBook("book.txt"); }},
      {"message", [&] { qt.ShowMessage("Done."); }},
      {"report", [&] { qt.ShowReport("Done.", "line 2"); }},
      {"error", [&] { qt.ShowError("Cannot."); }},
      {"misfit limit", [&] { qt.AskMisfitLimit(10); }},
      {"find", [&] { qt.AskTextToFind(); }},
      {"open", [&] { qt.ChooseFileToOpen(); }},
      {"export data", [&] { qt.ChooseFileToExportData(folder.filePath("site3")); }},
  };
  for (const auto& [name, ask] : questions) {
    SCOPED_TRACE(name);
    const QStringList buttons = ButtonsOf(ask);
    EXPECT_FALSE(buttons.isEmpty());
    QSet<QChar> letters;
    for (const QString& text : buttons) {
      const qsizetype mark = text.indexOf('&');
      ASSERT_GE(mark, 0) << text.toStdString();
      EXPECT_FALSE(letters.contains(text.at(mark + 1).toLower())) << text.toStdString();
      letters.insert(text.at(mark + 1).toLower());
    }
  }
}

}  // namespace
}  // namespace kelvane
