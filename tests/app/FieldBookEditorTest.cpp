// The field-book editor on its own, without a window: a small host plays
// the window's part (a document that takes the conversions, a load as Open
// runs it). Saving the text back byte for byte, the encodings it keeps or
// refuses, a read-only book, New and Reload, and the recovery copy.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QPushButton>
#include <fstream>
#include <memory>

#include "FakeDialogs.h"
#include "SourceUnderlines.h"
#include "app/ByteText.h"
#include "app/FieldBookEditor.h"
#include "app/LiveConversion.h"
#include "app/SourceEditor.h"

namespace kelvane {
namespace {

// The window's part: a document that takes every conversion the editor
// hands over, and a load as Open runs it.
class Host {
 public:
  explicit Host(const QString& recoveryFolder)
      : editor(dialogs, [] { return Options{}; }, [this](const std::string& path) { Load(path); }, recoveryFolder) {
    QObject::connect(&editor, &FieldBookEditor::Converted, &editor,
                     [this](const std::shared_ptr<ConvertedText>& result) {
                       document = std::move(result->document);
                       editor.ProblemsChanged(document.SharedProblems());
                     });
  }

  void Load(const std::string& path) {
    loads << TextFromBytes(path);
    if (document.Load(path, Options{}).Loaded())
      editor.FileLoaded(path, document.LoadedText(), document.LoadedTextEndsAtNul(), document.SharedProblems());
  }

  FakeDialogs dialogs;
  FaultDocument document;
  QStringList loads;  // every file the editor had loaded
  FieldBookEditor editor;
};

const QByteArray Book = "# site 3\nNS60E R30N N\nNS6OE R30N X # bad\n";

class FieldBookEditorTest : public testing::Test {
 protected:
  FieldBookEditorTest() { Fresh(); }

  // A new host and editor over the same recovery folder, as after a restart.
  void Fresh() {
    host.reset();
    host = std::make_unique<Host>(folder.filePath("recovery"));
  }
  FieldBookEditor& Editor() { return host->editor; }

  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  QByteArray ReadFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
  }
  // Opens a file as the window's Open does.
  void Open(const QString& path) {
    host->Load(BytesFromPath(path));
    host->loads.clear();
  }
  // Replaces the text as typing would, and waits for its conversion.
  void Type(const QString& text) {
    Editor().ViewSourceAction()->setChecked(true);
    Editor().Source()->selectAll();
    Editor().Source()->insertPlainText(text);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Editor().ConversionPending() && !Editor().KeepingCopy(); }, 10000));
  }
  QString SaveAs(const QString& name) {
    const QString path = folder.filePath(name);
    host->dialogs.fieldBookAnswers.push_back(path);
    Editor().SaveFieldBookAsAction()->trigger();
    return path;
  }
  // The grid cell (column, row) of the document the conversions went to.
  std::string Cell(int column, int row) const { return std::string(host->document.Grid().Cell(column, row)); }

  QTemporaryDir folder;
  std::unique_ptr<Host> host;
};

TEST_F(FieldBookEditorTest, AnEditIsHandedOverAsAConversion) {
  Open(WriteFile("book.txt", Book));
  QSignalSpy titles(&Editor(), &FieldBookEditor::TitleChanged);
  EXPECT_FALSE(Editor().HasUnsavedEdits());
  Type("NS60E R30N N\nEW30N R91N N # typed\n");
  EXPECT_EQ(Cell(1, 2), "EW30N");
  EXPECT_EQ(Cell(5, 2), "?");  // the striae not read
  EXPECT_EQ(Cell(8, 2), "# typed");
  EXPECT_EQ(host->document.Problems().Count(Severity::Error), 1);
  EXPECT_EQ(AllUnderlines(Editor().Source()).size(), 1);  // underlined from the new list
  EXPECT_TRUE(Editor().HasUnsavedEdits());
  EXPECT_GE(titles.count(), 1);
}

TEST_F(FieldBookEditorTest, UneditedSavesAreByteIdentical) {
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"utf8.txt", "NS60E R30N N # caf\xC3\xA9\n"},
      {"latin1.txt", "NS60E R30N N # caf\xE9\n"},
      {"crlf.txt", "NS60E R30N N\r\nEW30N R20E S\r\n"},
      {"no-end.txt", "NS60E R30N N\nEW30N R20E S"},
      {"bom.txt", "\xEF\xBB\xBFNS60E R30N N\r\n"},
      {"cr.txt", "NS60E R30N N\rEW30N R20E S\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(WriteFile(c.name, c.bytes));
    EXPECT_EQ(ReadFile(SaveAs(QString("hidden-") + c.name)), c.bytes);  // source view never shown
    Editor().ViewSourceAction()->setChecked(true);
    EXPECT_EQ(ReadFile(SaveAs(QString("shown-") + c.name)), c.bytes);
    Editor().ViewSourceAction()->setChecked(false);
  }
  // An edit keeps the encoding, line ends and mark.
  Open(WriteFile("edited.txt", "\xEF\xBB\xBFNS60E R30N N # caf\xE9\r\n"));
  Editor().ViewSourceAction()->setChecked(true);
  Type(Editor().Source()->Text().replace("N #", "S #"));
  Editor().SaveFieldBookAction()->trigger();
  EXPECT_EQ(ReadFile(folder.filePath("edited.txt")), QByteArray("\xEF\xBB\xBFNS60E R30N S # caf\xE9\r\n"));
  EXPECT_FALSE(Editor().HasUnsavedEdits());
  EXPECT_TRUE(host->dialogs.errors.isEmpty());
}

TEST_F(FieldBookEditorTest, ALatin1BookRefusesACharacterItCannotHold) {
  const QString path = WriteFile("latin1.txt", "NS60E R30N N # caf\xE9\n");
  Open(path);
  Editor().ViewSourceAction()->setChecked(true);
  Type(Editor().Source()->Text() + QString::fromUtf8("NS60E R30N N # \xCE\xA9\n"));
  Editor().SaveFieldBookAction()->trigger();
  ASSERT_EQ(host->dialogs.errors.size(), 1);
  EXPECT_EQ(host->dialogs.errors[0],
            "Line 2 holds a character that the field book's encoding (Latin-1) cannot hold; the file is not saved.");
  EXPECT_EQ(ReadFile(path), QByteArray("NS60E R30N N # caf\xE9\n"));
  EXPECT_TRUE(Editor().HasUnsavedEdits());
}

TEST_F(FieldBookEditorTest, AFileWithANulOpensReadOnly) {
  Open(WriteFile("nul.txt", QByteArray("NS60E R30N N\nNS\0more", 20)));
  Editor().ViewSourceAction()->setChecked(true);
  EXPECT_TRUE(Editor().Source()->isReadOnly());
  // The NUL stands on line 2, where the problem list puts it too.
  EXPECT_TRUE(Editor().Book().ReadOnlyReason().startsWith("This file holds a NUL byte on line 2,"));
  EXPECT_FALSE(Editor().SaveFieldBookAction()->isEnabled());
}

TEST_F(FieldBookEditorTest, NewEmptiesTheDocumentAndReloadLoadsThroughTheHost) {
  const QString path = WriteFile("book.txt", Book);
  Open(path);
  EXPECT_TRUE(Editor().ReloadAction()->isEnabled());
  Editor().ReloadAction()->trigger();
  EXPECT_EQ(host->loads, QStringList{path});

  Editor().NewAction()->trigger();
  EXPECT_EQ(host->document.FaultCount(), 0);
  EXPECT_TRUE(Editor().ViewSourceAction()->isChecked());
  EXPECT_EQ(Editor().Source()->Text(), "");
  EXPECT_EQ(Editor().Book().Name(), "Untitled");
  EXPECT_FALSE(Editor().ReloadAction()->isEnabled());  // a new book has no file to load again
  // Its first save asks for a name.
  Type("NS60E R30N N\n");
  host->dialogs.fieldBookAnswers.push_back(folder.filePath("new.txt"));
  Editor().SaveFieldBookAction()->trigger();
  EXPECT_EQ(ReadFile(folder.filePath("new.txt")), "NS60E R30N N\n");
  EXPECT_TRUE(host->dialogs.questions.isEmpty());
}

TEST_F(FieldBookEditorTest, RecoveryAfterACrash) {
  const QString path = WriteFile("book.txt", Book);
  Open(path);
  Type("NS60E R30N N # typed before the crash\n");
  Fresh();  // ends without closing, as a crash does
  // The copy is the user's alone, as the field book may be.
  const auto mode = [](const QString& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(BytesFromPath(path).c_str(), &status), 0) << path.toStdString();
    return status.st_mode;
  };
  const QString recovery = folder.filePath("recovery");
  EXPECT_EQ(mode(recovery), S_IFDIR | 0700u);
  const QStringList entries = QDir(recovery).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  ASSERT_EQ(QDir(recovery).entryList({"*.copy"}).size(), 1);  // beside the lock its window held
  for (const QString& entry : entries) EXPECT_EQ(mode(recovery + "/" + entry), S_IFREG | 0600u) << entry.toStdString();

  host->dialogs.recoverAnswers.push_back(true);
  Editor().OfferRecovery();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Editor().ConversionPending(); }, 10000));
  EXPECT_EQ(host->dialogs.questions, QStringList{"recover " + path});
  EXPECT_EQ(host->loads, QStringList{path});
  EXPECT_EQ(Editor().Source()->Text(), "NS60E R30N N # typed before the crash\n");
  EXPECT_TRUE(Editor().HasUnsavedEdits());
  EXPECT_EQ(Cell(8, 1), "# typed before the crash");
  EXPECT_EQ(ReadFile(path), Book);  // the file itself waits for a save

  // Declined, the copy is gone.
  Fresh();
  host->dialogs.recoverAnswers.push_back(false);
  Editor().OfferRecovery();
  Editor().OfferRecovery();  // asks no more
  EXPECT_EQ(host->dialogs.questions.size(), 1);
}

// Another program changed the file: Save Field Book asks before it writes,
// and the watch on the file offers to load it again.
TEST_F(FieldBookEditorTest, AFileChangedOnDiskIsNotOverwrittenWithoutAsking) {
  const QByteArray appended = QByteArray(Book) + "EW30N R20E S # added by another program\n";
  const struct {
    ChangedOnDisk answer;
    QByteArray onDisk;   // afterwards
    QString text;        // in the editor afterwards
    bool unsaved;
  } cases[] = {
      {ChangedOnDisk::Cancel, appended, "NS60E R30N N # typed\n", true},
      {ChangedOnDisk::Overwrite, "NS60E R30N N # typed\n", "NS60E R30N N # typed\n", false},
      {ChangedOnDisk::Reload, appended, QString::fromLatin1(appended), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    Fresh();
    const QString path = WriteFile("book.txt", Book);
    Open(path);
    Type("NS60E R30N N # typed\n");
    QTest::qWait(20);  // a modification time of its own
    std::ofstream(BytesFromPath(path), std::ios::app) << "EW30N R20E S # added by another program\n";
    host->dialogs.changedAnswers.push_back(c.answer);
    Editor().SaveFieldBookAction()->trigger();
    EXPECT_EQ(host->dialogs.questions, QStringList{"changed book.txt"});
    EXPECT_EQ(ReadFile(path), c.onDisk);
    if (c.answer == ChangedOnDisk::Reload) Editor().ViewSourceAction()->setChecked(true);
    EXPECT_EQ(Editor().Source()->Text(), c.text);
    EXPECT_EQ(Editor().HasUnsavedEdits(), c.unsaved);
  }
  // Written again with the same bytes (touched, copied back) is no change: no question.
  Fresh();
  const QString path = WriteFile("book.txt", Book);
  Open(path);
  Type("NS60E R30N N # typed\n");
  QTest::qWait(20);
  WriteFile("book.txt", Book);
  Editor().SaveFieldBookAction()->trigger();
  EXPECT_TRUE(host->dialogs.questions.isEmpty());
  EXPECT_EQ(ReadFile(path), "NS60E R30N N # typed\n");
}

TEST_F(FieldBookEditorTest, TheWatchOffersToLoadAChangedFileAgain) {
  const QString path = WriteFile("book.txt", Book);
  Open(path);
  Editor().ViewSourceAction()->setChecked(true);
  QTest::qWait(20);
  std::ofstream(BytesFromPath(path), std::ios::app) << "EW30N R20E S\n";
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Editor().ChangedBar()->isHidden(); }, 5000));
  Editor().ChangedBar()->findChild<QPushButton*>("ReloadChanged")->click();
  EXPECT_EQ(host->loads, QStringList{path});
  EXPECT_TRUE(Editor().ChangedBar()->isHidden());
  EXPECT_TRUE(Editor().Source()->Text().endsWith("EW30N R20E S\n"));
}

}  // namespace
}  // namespace kelvane
