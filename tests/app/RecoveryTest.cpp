// Unsaved edits outlive a crash: their copy is written at the first
// keystroke, belongs to one window and one file, is offered only once its
// window is gone, names the whole path, never goes back into another file,
// and goes only when the edits go. File names are kept as bytes from open
// to save.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "WindowFixture.h"
#include "app/ByteText.h"
#include "app/FieldBookEditor.h"
#include "app/SourceEditor.h"
#include "document/EditsCopy.h"

namespace kelvane {
namespace {

const QByteArray Book = "NS60E R30N N\nEW30N R20E S\n";

class RecoveryTest : public WindowFixture {
 protected:
  FieldBookEditor* Editor(TFormMain* w = nullptr) const { return (w ? w : window.get())->Editor(); }

  // Replaces the text as typing would, and waits for its conversion and its copy.
  void Type(const QString& text, TFormMain* w = nullptr) {
    Editor(w)->ViewSourceAction()->setChecked(true);
    Editor(w)->Source()->selectAll();
    Editor(w)->Source()->insertPlainText(text);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Editor(w)->ConversionPending() && !Editor(w)->KeepingCopy(); }, 10000));
  }

  // The recovery copies in the folder, as the edits they hold.
  QList<EditsCopy> Copies() const {
    QList<EditsCopy> copies;
    for (const QString& name : QDir(RecoveryFolder()).entryList({"*.copy"}, QDir::Files | QDir::Hidden)) {
      std::ifstream file(BytesFromPath(RecoveryFolder() + "/" + name), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      if (const auto copy = ReadEditsCopy(bytes)) copies << *copy;
    }
    return copies;
  }

  // A window that starts on the same recovery folder, as a second run of the program does.
  std::unique_ptr<TFormMain> AnotherWindow(FakeDialogs*& fake) {
    auto owned = std::make_unique<FakeDialogs>();
    fake = owned.get();
    return std::make_unique<TFormMain>(std::move(owned), RecoveryFolder(), SettingsFile());
  }
};

TEST_F(RecoveryTest, TheCopyIsWrittenAtTheFirstKeystrokeAndIsPrivate) {
  window->LoadFile(WriteFile("book.txt", Book));
  Editor()->ViewSourceAction()->setChecked(true);
  Editor()->Source()->setFocus();
  QTest::keyClick(Editor()->Source(), 'x');
  EXPECT_TRUE(Editor()->KeepingCopy());  // at once, not after the pause
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Editor()->KeepingCopy(); }, 10000));
  const QList<EditsCopy> copies = Copies();
  ASSERT_EQ(copies.size(), 1);
  EXPECT_EQ(copies[0].path, BytesFromPath(folder.filePath("book.txt")));
  EXPECT_EQ(copies[0].text, "x" + Book.toStdString());
  struct stat status {};
  ASSERT_EQ(::stat(BytesFromPath(RecoveryFolder()).c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  const QString copy = QDir(RecoveryFolder()).entryList({"*.copy"}).value(0);
  ASSERT_EQ(::stat(BytesFromPath(RecoveryFolder() + "/" + copy).c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);

  // Saved, the copy goes; closed with nothing unsaved, the window leaves nothing behind.
  Editor()->SaveFieldBookAction()->trigger();
  EXPECT_TRUE(Copies().isEmpty());
  EXPECT_TRUE(window->close());
  window.reset();
  EXPECT_TRUE(QDir(RecoveryFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(RecoveryTest, EditsDiscardedAtCloseLeaveNoCopy) {
  window->LoadFile(WriteFile("book.txt", Book));
  Type("NS60E R30N N # typed\n");
  dialogs->unsavedAnswers.push_back(UnsavedEdits::Discard);
  EXPECT_TRUE(window->close());
  window.reset();
  EXPECT_TRUE(QDir(RecoveryFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(RecoveryTest, DiscardThenACancelledOpenKeepsTheCopy) {
  window->LoadFile(WriteFile("book.txt", Book));
  Type("NS60E R30N N # typed\n");
  dialogs->unsavedAnswers.push_back(UnsavedEdits::Discard);
  dialogs->openAnswers.push_back(FakeDialogs::Cancel);
  window->Open1->trigger();
  EXPECT_TRUE(window->isWindowModified());
  ASSERT_EQ(Copies().size(), 1);  // the edits are still there, and so is their copy

  window.reset();  // a crash now loses nothing
  FakeDialogs* next = nullptr;
  auto restarted = AnotherWindow(next);
  next->recoverAnswers.push_back(true);
  Editor(restarted.get())->OfferRecovery();
  EXPECT_EQ(Editor(restarted.get())->Source()->Text(), "NS60E R30N N # typed\n");
}

TEST_F(RecoveryTest, ACopyBelongsToItsWindowAndItsFile) {
  ASSERT_TRUE(QDir(folder.path()).mkpath("p1") && QDir(folder.path()).mkpath("p2"));
  const QString first = WriteFile("p1/book.txt", Book), second = WriteFile("p2/book.txt", Book);
  window->LoadFile(first);
  Type("NS60E R30N N # edits of p1\n");

  // A second window, while the first lives, is offered nothing.
  FakeDialogs* otherDialogs = nullptr;
  auto other = AnotherWindow(otherDialogs);
  Editor(other.get())->OfferRecovery();
  EXPECT_TRUE(otherDialogs->questions.isEmpty());
  other->LoadFile(second);
  Type("NS60E R30N N # edits of p2\n", other.get());
  ASSERT_EQ(Copies().size(), 2);

  // Saving in the first window takes only its own copy.
  Editor()->SaveFieldBookAction()->trigger();
  ASSERT_EQ(Copies().size(), 1);
  EXPECT_EQ(Copies()[0].path, BytesFromPath(second));

  // Once the second window is gone, a third offers its edits by their whole path, and they go back into p2.
  other.reset();
  FakeDialogs* thirdDialogs = nullptr;
  auto third = AnotherWindow(thirdDialogs);
  thirdDialogs->recoverAnswers.push_back(true);
  Editor(third.get())->OfferRecovery();
  EXPECT_EQ(thirdDialogs->questions, QStringList{"recover " + second});
  Editor(third.get())->SaveFieldBookAction()->trigger();
  EXPECT_EQ(ReadFile(second), "NS60E R30N N # edits of p2\n");
  EXPECT_EQ(ReadFile(first), "NS60E R30N N # edits of p1\n");
}

TEST_F(RecoveryTest, EditsOfAFileThatAnotherHasReplacedComeBackAsANewBook) {
  const QString path = WriteFile("book.txt", Book);
  window->LoadFile(path);
  Type("NS60E R30N N # mine\n");
  window.reset();
  // Another file takes the name (made before the old one goes, so it cannot reuse its inode).
  const QString replacement = WriteFile("replacement.txt", "EW30N R20E S # someone else's\n");
  ASSERT_EQ(::rename(BytesFromPath(replacement).c_str(), BytesFromPath(path).c_str()), 0);

  FakeDialogs* next = nullptr;
  auto restarted = AnotherWindow(next);
  next->recoverAnswers.push_back(true);
  Editor(restarted.get())->OfferRecovery();
  EXPECT_EQ(next->questions, QStringList{"recover as new " + path});
  EXPECT_EQ(Editor(restarted.get())->Book().Name(), "Untitled");
  next->fieldBookAnswers.push_back(folder.filePath("mine.txt"));
  Editor(restarted.get())->SaveFieldBookAction()->trigger();
  EXPECT_EQ(ReadFile(path), "EW30N R20E S # someone else's\n");
  EXPECT_EQ(ReadFile(folder.filePath("mine.txt")), "NS60E R30N N # mine\n");
}

TEST_F(RecoveryTest, ANameThatIsNotUtf8KeepsItsBytesFromOpenToSave) {
  const std::string path = BytesFromPath(folder.path()) + "/caf\xe9.txt";
  std::ofstream(path, std::ios::binary) << Book.toStdString();
  window->LoadFile(path);
  Type("NS60E R30N N # edited\n");
  EXPECT_EQ(window->windowTitle(), QString::fromLatin1(" Kelvane - caf\xe9.txt[*]"));
  EXPECT_TRUE(window->isWindowModified());
  Editor()->SaveFieldBookAction()->trigger();
  EXPECT_TRUE(dialogs->errors.isEmpty());
  std::ifstream saved(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>()),
            "NS60E R30N N # edited\n");
  int named = 0;  // no second file of a look-alike name
  for (const auto& entry : std::filesystem::directory_iterator(BytesFromPath(folder.path())))
    named += entry.path().filename().string().starts_with("caf");
  EXPECT_EQ(named, 1);
  ::unlink(path.c_str());  // the temporary folder cannot name it to remove it
}

}  // namespace
}  // namespace kelvane
