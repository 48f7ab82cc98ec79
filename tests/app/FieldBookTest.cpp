// The field book in the window: an edit's conversion reaching the grid, the
// net and the Problems view, a chosen problem's record and line, the
// questions that keep edits and field notations from being lost, and the
// Edit menu shared by the grid and the source view. The editor's own
// behaviour is FieldBookEditorTest's.

#include <QApplication>
#include <QCheckBox>
#include <QMimeData>
#include <QClipboard>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextBlock>

#include "SourceUnderlines.h"
#include "WindowFixture.h"
#include "app/FieldBookEditor.h"
#include "app/HeaderPanel.h"
#include "app/ProblemModel.h"
#include "app/ProblemsDock.h"
#include "app/ResultGridView.h"
#include "app/SourceEditor.h"
#include "app/StereonetView.h"

namespace kelvane {
namespace {

const QByteArray Book = "# site 3\nNS60E R30N N\nNS6OE R30N X # bad\n";

class FieldBookTest : public WindowFixture {
 protected:
  // Waits until the edits' conversion has been applied.
  void WaitForConversion() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->Editor()->ConversionPending(); }, 10000));
  }
  // Replaces the source view's text as typing would, and waits for the conversion.
  void Type(const QString& text) {
    window->Editor()->ViewSourceAction()->setChecked(true);
    window->Editor()->Source()->selectAll();
    window->Editor()->Source()->insertPlainText(text);
    WaitForConversion();
  }
};

TEST_F(FieldBookTest, AnEditUpdatesGridNetAndProblems) {
  window->show();  // underlines are drawn for the lines in view
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->LoadFile(WriteFile("book.txt", Book));
  EXPECT_TRUE(!window->ProblemsView()->isHidden());  // a load with errors opens the list
  EXPECT_EQ(window->ProblemsView()->Model()->rowCount(), 2);
  EXPECT_EQ(window->ProblemCountText(), "2 errors, 0 warnings");
  window->ViewStereonetAction()->setChecked(true);
  QSignalSpy changed(window.get(), &TFormMain::DocumentChanged);

  Type("# site 3\nNS60E R30N N\nNS60E R40N N # mended\nEW30N R91N N\n");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(Shown(3, 2), "90.0");
  EXPECT_EQ(Shown(8, 2), "# mended");
  EXPECT_EQ(Shown(1, 3), "EW30N");
  EXPECT_EQ(Panel(1), "Number of Fault = 3");
  EXPECT_EQ(window->Stereonet()->Picture().PlaneCount(), 3);
  ASSERT_EQ(window->ProblemsView()->Model()->rowCount(), 1);
  EXPECT_EQ(window->ProblemsView()->Model()->index(0, 3).data().toString(), "rake 91 is above 90");
  EXPECT_EQ(window->ProblemsView()->Model()->index(0, 1).data().toInt(), 4);
  EXPECT_TRUE(window->isWindowModified());
  EXPECT_EQ(window->windowTitle(), " Kelvane - book.txt[*]");
  // The underline and its tooltip.
  EXPECT_EQ(AllUnderlines(window->Editor()->Source()), QList<Underline>({{4, 7, 9}}));  // the rake's "91"
  EXPECT_EQ(window->Editor()->Source()->MessagesAt(4, 7), QStringList{"rake 91 is above 90"});
  EXPECT_TRUE(window->Editor()->Source()->MessagesAt(4, 1).isEmpty());
  // Undo gives the loaded text back.
  while (window->Editor()->Source()->document()->isUndoAvailable()) window->Editor()->Source()->undo();
  WaitForConversion();
  EXPECT_FALSE(window->isWindowModified());
  EXPECT_EQ(window->Editor()->Source()->Text(), QString::fromLatin1(Book));
  EXPECT_EQ(window->ProblemsView()->Model()->rowCount(), 2);
}

TEST_F(FieldBookTest, ChoosingAProblemSelectsItsRecordAndLine) {
  window->LoadFile(WriteFile("book.txt", Book));
  window->Editor()->ViewSourceAction()->setChecked(true);
  EXPECT_EQ(window->Model()->headerData(1, Qt::Vertical, Qt::ToolTipRole).toString(), "Line 3");
  window->ProblemsView()->View()->setCurrentIndex(window->ProblemsView()->Model()->index(1, 0));
  const QModelIndexList rows = window->GridView()->selectionModel()->selectedRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].row(), 1);  // record 2
  // The line, with the problem's characters selected.
  const QTextCursor cursor = window->Editor()->Source()->textCursor();
  EXPECT_EQ(cursor.blockNumber(), 2);
  EXPECT_EQ(cursor.selectionStart() - cursor.block().position(), 11);
  EXPECT_EQ(cursor.selectedText(), "X");  // the sense
  // A record chosen on the net or in the misfit table shows its line too.
  window->SelectRecord(1);
  EXPECT_EQ(window->Editor()->Source()->textCursor().blockNumber(), 1);
}

TEST_F(FieldBookTest, UnsavedEditsAskOnOpenDropNewAndClose) {
  window->LoadFile(WriteFile("book.txt", Book));
  Type("NS60E R30N N\n");
  const QString other = WriteFile("other.txt", "EW30N R20E S\n");

  dialogs->unsavedAnswers.push_back(UnsavedEdits::Cancel);
  window->Open1->trigger();  // cancelled before the open dialog
  dialogs->unsavedAnswers.push_back(UnsavedEdits::Cancel);
  window->Editor()->NewAction()->trigger();
  dialogs->unsavedAnswers.push_back(UnsavedEdits::Cancel);
  EXPECT_FALSE(window->close());
  dialogs->unsavedAnswers.push_back(UnsavedEdits::Cancel);
  window->Editor()->ReloadAction()->trigger();
  EXPECT_EQ(window->Editor()->Source()->Text(), "NS60E R30N N\n");
  EXPECT_EQ(dialogs->questions, QStringList({"unsaved book.txt", "unsaved book.txt", "unsaved book.txt",
                                             "unsaved book.txt"}));

  // A drop asks too; Save writes the edits, then the dropped file loads.
  dialogs->unsavedAnswers.push_back(UnsavedEdits::Save);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(other)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &drop);
  QApplication::processEvents();
  EXPECT_EQ(ReadFile(folder.filePath("book.txt")), QByteArray("NS60E R30N N\n"));
  EXPECT_EQ(Shown(1, 1), "EW30N");

  // Discard: New starts empty without saving.
  window->Editor()->ViewSourceAction()->setChecked(true);
  Type("EW30N R20E N\n");
  dialogs->unsavedAnswers.push_back(UnsavedEdits::Discard);
  window->Editor()->NewAction()->trigger();
  EXPECT_EQ(window->Editor()->Source()->Text(), "");
  EXPECT_EQ(ReadFile(other), QByteArray("EW30N R20E S\n"));
  EXPECT_EQ(window->windowTitle(), " Kelvane - Untitled[*]");
  EXPECT_TRUE(window->close());  // nothing unsaved: no question
}

TEST_F(FieldBookTest, TheTwoSaveQuestions) {
  const QString path = WriteFile("book.txt", Book);
  window->LoadFile(path);
  // Records with errors: cancel, show the problems, or save anyway.
  dialogs->errorSaveAnswers = {SaveWithErrors::Cancel, SaveWithErrors::ShowProblems};
  window->ProblemsView()->hide();
  window->Save1->trigger();
  window->Save1->trigger();
  EXPECT_TRUE(!window->ProblemsView()->isHidden());
  EXPECT_EQ(dialogs->questions, QStringList({"errors 1 1", "errors 1 1"}));

  // Over the open field book: its own question; no keeps the notations.
  dialogs->errorSaveAnswers = {SaveWithErrors::SaveAnyway, SaveWithErrors::SaveAnyway};
  dialogs->saveAnswers = {folder.filePath("./book.txt"), path};
  dialogs->replaceAnswers = {false, true};
  window->Save1->trigger();
  EXPECT_EQ(ReadFile(path), Book);
  window->Save1->trigger();
  EXPECT_TRUE(ReadFile(path).startsWith("NS60E\tR30N\t90.0"));
  EXPECT_EQ(dialogs->questions.mid(2),
            QStringList({"errors 1 1", "replace book.txt", "errors 1 1", "replace book.txt"}));
}

TEST_F(FieldBookTest, ReloadAppliesTheProjectionCheckBox) {
  window->LoadFile(WriteFile("book.txt", "NS60E 30/40 N\n"));
  EXPECT_EQ(Shown(5, 1), "29.4");
  window->Header()->ProjectionCheckBox()->setChecked(false);
  window->Editor()->ReloadAction()->trigger();
  EXPECT_EQ(Shown(5, 1), "30.0");
  EXPECT_EQ(window->Editor()->ReloadAction()->shortcut(), QKeySequence(Qt::Key_F5));
}

TEST_F(FieldBookTest, ATextOverTheLineLimitShowsTheLimitAsAProblem) {
  window->LoadFile(WriteFile("book.txt", "NS60E R30N N\n"));
  Type(QString("NS60E R30N N\n").repeated(32767));
  EXPECT_TRUE(dialogs->messages.isEmpty());
  ASSERT_EQ(window->ProblemsView()->Model()->rowCount(), 1);
  EXPECT_EQ(window->ProblemsView()->Model()->index(0, 1).data().toInt(), 32767);
  EXPECT_EQ(Panel(1), "Number of Fault = 1");  // the records stay
}

TEST_F(FieldBookTest, ANulByteIsListedAsAProblem) {
  window->LoadFile(WriteFile("nul.txt", QByteArray("NS60E R30N N\n\0more", 18)));
  ASSERT_EQ(window->ProblemsView()->Model()->rowCount(), 1);  // the NUL, which ended the text
  EXPECT_EQ(window->ProblemsView()->Model()->index(0, 1).data().toInt(), 2);
  EXPECT_EQ(window->ProblemCountText(), "1 error, 0 warnings");
}

TEST_F(FieldBookTest, EditMenuFollowsTheFocus) {
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  window->LoadFile(WriteFile("book.txt", Book));
  window->GridView()->setFocus();
  window->GridView()->selectionModel()->select(
      QItemSelection(window->Model()->index(0, 0), window->Model()->index(1, 1)), QItemSelectionModel::Select);
  EXPECT_TRUE(window->CopyAction()->isEnabled());
  EXPECT_FALSE(window->Editor()->PasteAction()->isEnabled());
  window->CopyAction()->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "NS60E\tR30N\nNS6OE\tR30N\n");
  window->Editor()->ViewSourceAction()->setChecked(true);
  window->Editor()->Source()->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(window->Editor()->PasteAction()->isEnabled());
  EXPECT_TRUE(window->Editor()->FindAction()->isEnabled());
  dialogs->findAnswers.push_back("NS6OE");
  window->Editor()->FindAction()->trigger();
  EXPECT_EQ(window->Editor()->Source()->textCursor().selectedText(), "NS6OE");
}

}  // namespace
}  // namespace kelvane
