// Hostile files through the window's Open: whatever a file holds, the window
// loads what it can, shows every cell's bytes as text (UTF-8 when they are
// valid UTF-8, else Latin-1), saves them back byte for byte, and refuses only
// what it must, with its message, keeping the previous load on the screen.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "HostileInputs.h"
#include "WindowFixture.h"
#include "app/ByteText.h"
#include "records/TextLines.h"

namespace kelvane {
namespace {

using testing::Repeat;
using testing::TableRow;

const std::string Line1 = "NS60E 30/40 N";
const std::string Row1 = TableRow({"NS60E", "30/40", "90.0", "60.0", "29.4", "40.4", "N", "Misfit=0.6 "});
const std::string Line2 = "EW30N R30E R";
const std::string Row2 = TableRow({"EW30N", "R30E", "0.0", "30.0", "63.4", "14.5", "R", ""});
const std::string BlankRow = TableRow({"", "", "", "", "", "", "", ""});
const std::string Nul(1, '\0');

// Scripted dialogs whose person may delete the chosen file before the load reads it.
class RemovingDialogs : public FakeDialogs {
 public:
  bool removeChosenFile = false;
  std::optional<QString> ChooseFileToOpen() override {
    std::optional<QString> chosen = FakeDialogs::ChooseFileToOpen();
    if (chosen && removeChosenFile) QFile::remove(*chosen);
    return chosen;
  }
};

// A window shown offscreen that opens and saves through scripted dialogs.
class HostileLoadTest : public WindowFixture {
 protected:
  HostileLoadTest() {
    auto fake = std::make_unique<RemovingDialogs>();
    dialogs = removingDialogs_ = fake.get();
    window = std::make_unique<TFormMain>(std::move(fake));
    window->show();
  }

  // File > Open on a file holding `bytes`.
  void Open(const std::string& bytes) { OpenChosen(WriteFile("input.txt", QByteArray::fromStdString(bytes))); }

  void OpenChosen(const QString& path, bool removedAfterChoice = false) {
    dialogs->openAnswers.push_back(path);
    removingDialogs_->removeChosenFile = removedAfterChoice;
    window->Open1->trigger();
    window->grab();  // the view paints whatever the cells hold
  }

  // File > Save as a text table; the bytes written.
  std::string Saved() {
    const QString path = folder.filePath("saved.txt");
    SaveAnywayIfErrors();
    dialogs->saveAnswers.push_back(path);
    window->Save1->trigger();
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
    return ReadFile(path).toStdString();
  }

  // Loaded without a message: the file's name and count in the status
  // panels, one grid row per line, and Save writes `expected`.
  void ExpectLoaded(const std::string& expected, int faults) {
    EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join('\n').toStdString();
    EXPECT_EQ(Panel(0), "input.txt");
    EXPECT_EQ(Panel(1), QString("Number of Fault = %1").arg(faults));
    const std::string saved = Saved();
    EXPECT_TRUE(saved == expected) << "saved " << saved.size() << " bytes, expected " << expected.size()
                                   << "; first difference at "
                                   << std::mismatch(saved.begin(), saved.end(), expected.begin(), expected.end()).first -
                                          saved.begin();
    std::size_t rows = 0;
    for (std::size_t at = expected.find("\r\n"); at != std::string::npos; at = expected.find("\r\n", at + 2)) ++rows;
    EXPECT_EQ(window->Model()->rowCount(), static_cast<int>(rows));
    ExpectEveryCellShownWhole();
  }

  // Each cell the model shows is its bytes decoded as UTF-8 when they are
  // valid UTF-8 (they survive a round trip through it), otherwise as Latin-1.
  void ExpectEveryCellShownWhole() const {
    const ResultGrid& grid = window->Document().Grid();
    int wrong = 0;
    for (int row = 1; row < grid.RowCount(); ++row)
      for (int column = 1; column < ResultGrid::ColumnCount; ++column) {
        const QByteArray bytes = QByteArray(grid.Cell(column, row).data(), qsizetype(grid.Cell(column, row).size()));
        const QString utf8 = QString::fromUtf8(bytes);
        const QString expected = utf8.toUtf8() == bytes ? utf8 : QString::fromLatin1(bytes);
        if (Shown(column, row) != expected && ++wrong <= 3)
          ADD_FAILURE() << "cell " << column << ',' << row << " shows " << Shown(column, row).size() << " characters";
      }
    EXPECT_EQ(wrong, 0);
  }

  // Every option item in turn and back: a "?" stays a "?", and Save then
  // writes what it wrote before.
  void ExpectOptionsRoundTrip() {
    const std::string before = Saved();
    const ResultGrid& grid = window->Document().Grid();
    std::vector<std::pair<int, int>> unreadable;
    for (int row = 1; row < grid.RowCount(); ++row)
      for (int column = 3; column <= 6; ++column)
        if (grid.Cell(column, row) == "?") unreadable.emplace_back(column, row);
    for (QAction* item : {window->Integer1, window->OptionRHR, window->OptionLHR, window->Float1, window->OptionDD}) {
      SCOPED_TRACE(item->objectName().toStdString());
      item->trigger();
      window->grab();
      for (const auto& [column, row] : unreadable) ASSERT_EQ(Shown(column, row), "?") << column << ',' << row;
    }
    EXPECT_TRUE(Saved() == before);
  }

  RemovingDialogs* removingDialogs_;
};

TEST_F(HostileLoadTest, FilesThatLoadShowAndSaveEveryByte) {
  const std::string megabyte(1 << 20, 'x');
  const std::string longPlane(10000, 'N');
  const std::string longAzimuth = "AN" + std::string(9995, '0') + "30E";
  const struct {
    const char* name;
    std::string input;
    std::string saved;
    int faults;
  } cases[] = {
      {"empty file", "", "", 0},
      {"only NUL bytes", std::string(5000, '\0'), "", 0},
      {"a NUL in the middle ends the text", Line1 + "\n" + Line2 + Nul + Line1 + "\n", Row1 + Row2, 2},
      {"LF only", Line1 + "\n" + Line2 + "\n", Row1 + Row2, 2},
      {"CR only", Line1 + "\r" + Line2 + "\r", Row1 + Row2, 2},
      {"CR LF", Line1 + "\r\n" + Line2 + "\r\n", Row1 + Row2, 2},
      {"mixed endings, none after the last line", Line1 + "\r\n" + Line2 + "\r" + Line1 + "\n" + Line2,
       Row1 + Row2 + Row1 + Row2, 4},
      {"an LF CR pair encloses an empty line", Line1 + "\n\r" + Line2 + "\n", Row1 + Row2 + BlankRow, 2},
      {"one line of 1 MB with a remark", Line1 + " # " + megabyte + "\n",
       TableRow({"NS60E", "30/40", "90.0", "60.0", "29.4", "40.4", "N", "Misfit=0.6 # " + megabyte}), 1},
      {"one line of 1 MB without a blank", megabyte, TableRow({"", "", "?", "?", "?", "?", megabyte, "! Error in sense "}), 1},
      {"a plane token of 10,000 characters", longPlane + " 30/40 N\n",
       TableRow({longPlane, "30/40", "?", "?", "?", "?", "N", ""}), 1},
      {"a striae token of 10,000 characters", "NS60E " + longAzimuth + " N\n",
       TableRow({"NS60E", longAzimuth, "90.0", "60.0", "30.0", "40.9", "N", ""}), 1},
      {"32,766 lines, LF", Repeat(Line1 + "\n", 32766), Repeat(Row1, 32766), 32766},
      {"32,766 lines, CR LF", Repeat(Line1 + "\r\n", 32766), Repeat(Row1, 32766), 32766},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.input);
    ExpectLoaded(c.saved, c.faults);
  }
}

TEST_F(HostileLoadTest, BytesFrom128UpAreShownDecodedAndSavedUnchanged) {
  std::string high;
  for (int code = 128; code <= 255; ++code) high += static_cast<char>(code);
  const struct {
    const char* name;
    std::string line;
    std::string saved;
    int column;
    QString shown;
  } cases[] = {
      {"Latin-1 in the plane token", "NS60E\xe9 30/40 N", TableRow({"NS60E\xe9", "30/40", "?", "?", "?", "?", "N", ""}), 1,
       QString::fromUtf8("NS60E\u00e9")},
      {"UTF-8 in the sense", "NS60E 30/40 N\xc3\xa9", TableRow({"NS60E", "30/40", "90.0", "60.0", "29.4", "40.4", "N\xc3\xa9", "Misfit=0.6 "}),
       7, QString::fromUtf8("N\u00e9")},
      {"every byte from 128 up in the remark", Line1 + " #" + high,
       TableRow({"NS60E", "30/40", "90.0", "60.0", "29.4", "40.4", "N", "Misfit=0.6 #" + high}), 8,
       "Misfit=0.6 #" + QString::fromLatin1(high.data(), static_cast<qsizetype>(high.size()))},
      {"UTF-8 in the remark", Line1 + " # \xc3\x96lschiefer \xe6\x96\xad\xe5\xb1\xa4",
       TableRow({"NS60E", "30/40", "90.0", "60.0", "29.4", "40.4", "N", "Misfit=0.6 # \xc3\x96lschiefer \xe6\x96\xad\xe5\xb1\xa4"}),
       8, QString::fromUtf8("Misfit=0.6 # \u00d6lschiefer \u65ad\u5c64")},
      {"a degree sign in a trend/plunge token", "NS60E 30/4\xb0 N", TableRow({"NS60E", "30/4\xb0", "90.0", "60.0", "?", "?", "N", ""}),
       2, QString::fromUtf8("30/4\u00b0")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.line + "\n");
    ExpectLoaded(c.saved, 1);
    EXPECT_EQ(Shown(c.column, 1), c.shown);
  }
}

// Numbers no notebook holds, in each notation that reads a number (the
// table the load's own test uses).
TEST_F(HostileLoadTest, OutlandishNumbersInEveryNotation) {
  for (const testing::NumberNotation& notation : testing::NumberNotations()) {
    SCOPED_TRACE(notation.line);
    const testing::NotationBook book = testing::BookOf(notation);
    Open(book.text);
    ExpectLoaded(book.table, static_cast<int>(testing::OutlandishNumbers().size()));
    ExpectOptionsRoundTrip();
  }
}

// A binary file opened by mistake: read up to its first NUL, a grid row for
// every line, every cell shown and saved whole, the option items unharmed.
TEST_F(HostileLoadTest, RandomBytesLoad) {
  std::mt19937 random(5);
  for (const bool withNul : {false, true}) {
    SCOPED_TRACE(withNul ? "with NUL bytes" : "without NUL bytes");
    std::string bytes(256 * 1024, '\0');
    for (char& byte : bytes) {
      byte = static_cast<char>(random() % 256);
      if (!withNul && byte == '\0') byte = '\n';
    }
    Open(bytes);
    EXPECT_TRUE(dialogs->messages.isEmpty());
    EXPECT_EQ(Panel(0), "input.txt");
    const std::size_t lines = SplitIntoLines(bytes).size();
    EXPECT_EQ(window->Model()->rowCount(), static_cast<int>(lines));
    const std::string saved = Saved();
    std::size_t savedRows = 0;
    for (std::size_t at = saved.find("\r\n"); at != std::string::npos; at = saved.find("\r\n", at + 2)) ++savedRows;
    EXPECT_EQ(savedRows, lines);
    ExpectEveryCellShownWhole();
    ExpectOptionsRoundTrip();
  }
}

// What Open refuses: the message, and the previous load stays on the screen
// and is what Save writes.
TEST_F(HostileLoadTest, RefusedFilesLeaveThePreviousLoadOnScreen) {
  QDir(folder.path()).mkdir("a folder");
  const struct {
    const char* name;
    QString path;
    QString message;
    bool removedAfterChoice;
  } cases[] = {
      {"a missing file", folder.filePath("missing.txt"), "Cannot open the file missing.txt: No such file or directory", false},
      {"a folder", folder.filePath("a folder"), "Cannot open the file a folder: Is a directory", false},
      {"a file removed between the choice and the read", WriteFile("gone.txt", "NS60E 30/40 N\n"),
       "Cannot open the file gone.txt: No such file or directory", true},
      {"32,767 lines", WriteFile("lf.txt", QByteArray::fromStdString(Repeat(Line1 + "\n", 32767))),
       "The data file contains too many data.", false},
      {"32,767 lines, CR only", WriteFile("cr.txt", QByteArray::fromStdString(Repeat(Line1 + "\r", 32767))),
       "The data file contains too many data.", false},
      {"32,766 lines and a blank one, CR LF", WriteFile("crlf.txt", QByteArray::fromStdString(Repeat(Line1 + "\r\n", 32766) + "\r\n")),
       "The data file contains too many data.", false},
      {"32,768 lines of LF CR pairs", WriteFile("lfcr.txt", QByteArray::fromStdString(Repeat(Line1 + "\n\r", 16384))),
       "The data file contains too many data.", false},
  };
  Open(Line1 + "\n" + Line2 + "\n# remark line\n");
  const std::string before = Saved();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs->messages.clear();
    OpenChosen(c.path, c.removedAfterChoice);
    EXPECT_EQ(dialogs->messages, QStringList({c.message}));
    EXPECT_EQ(Panel(0), "input.txt");
    EXPECT_EQ(Panel(1), "Number of Fault = 2");
    EXPECT_EQ(window->Model()->rowCount(), 3);
    EXPECT_EQ(Shown(1, 2), "EW30N");
    EXPECT_TRUE(Saved() == before);
  }
  EXPECT_FALSE(QFile::exists(folder.filePath("gone.txt")));
}

// Files that never end: a device of NUL bytes loads what comes before its
// first NUL; a FIFO that a program keeps writing lines into is refused once it
// holds too many, and the program writing it is let go.
TEST_F(HostileLoadTest, EndlessFilesEndTheirLoad) {
  ASSERT_TRUE(QFile::link("/dev/zero", folder.filePath("input.txt")));
  OpenChosen(folder.filePath("input.txt"));
  ExpectLoaded("", 0);

  const QString pipe = folder.filePath("endless.txt");
  ASSERT_EQ(::mkfifo(BytesFromPath(pipe).c_str(), 0644), 0);
  const auto previousHandler = std::signal(SIGPIPE, SIG_IGN);
  std::thread writer([path = BytesFromPath(pipe)] {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    const std::string lines = Repeat(Line1 + "\n", 1000);
    while (fd >= 0 && ::write(fd, lines.data(), lines.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
  });
  OpenChosen(pipe);
  // Should the load not have opened the FIFO, a reader of our own lets the writer go.
  ::close(::open(BytesFromPath(pipe).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  writer.join();
  std::signal(SIGPIPE, previousHandler);
  EXPECT_EQ(dialogs->messages, QStringList({"The data file contains too many data."}));
  EXPECT_EQ(Panel(0), "input.txt");
  EXPECT_EQ(Panel(1), "Number of Fault = 0");
}

}  // namespace
}  // namespace kelvane
