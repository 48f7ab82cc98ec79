// File > Export Data...: every exchange format through the dialog seam, the
// message of what was written and left out, failures, and the status tips
// that tell the grid's orientation conventions from the exports' strike.

#include "WindowFixture.h"

namespace kelvane {
namespace {

const QString Exports = QStringLiteral(EXPORT_DATA);

class ExportDataTest : public WindowFixture {
 protected:
  // Loads the same 13 records before each test, from a path outside `folder`, so that `folder`
  // holds just what a test or an export puts there.
  void SetUp() override { window->LoadFile(Exports + "/input.txt"); }

  // Queues the answer before triggering, because the fake dialog fails the test when it is shown
  // with nothing queued.
  void Export(const QString& path) {
    dialogs->exportDataAnswers.push_back(path);
    window->ExportDataAction()->trigger();
  }
};

TEST_F(ExportDataTest, WritesEachFormatByTheChosenExtensionAndSaysWhatWasLeftOut) {
  const struct {
    QString name;
    QString message;
  } cases[] = {
      {"faults.csv", "Wrote 13 records to faults.csv."},
      {"faults.XLSX", "Wrote 13 records to faults.XLSX."},
      {"faults.fpl", ""},
      {"faults.rgf", ""},
      {"faults.sat", ""},
      {"faults.slk", ""},
      {"faults.sdr", ""},
  };
  // The reasons add up, 2 + 1 + 1 + 1 = 5, and with the 8 written make the 13 records that CSV and
  // XLSX take whole.
  const QString leftOut =
      "\r\nLeft out 5 records: 2 sense not accepted, 1 plane not read, 1 striae not read, "
      "1 sense does not fit the striae.";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    // The fake appends, so without this the second case would find two messages where one is
    // expected.
    dialogs->messages.clear();
    Export(folder.filePath(c.name));
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
    const QString expected = c.message.isEmpty() ? "Wrote 8 records to " + c.name + "." + leftOut : c.message;
    EXPECT_EQ(dialogs->messages, QStringList{expected});
    const QByteArray written = ReadFile(folder.filePath(c.name));
    // Lower-cased for `faults.XLSX`, which must take the workbook branch while its name keeps its
    // case in the message.
    const QString extension = c.name.section('.', -1).toLower();
    if (extension == "xlsx") {
      // A workbook is a ZIP archive; its signature is checked here, not the whole content.
      EXPECT_TRUE(written.startsWith("PK\x03\x04"));
    } else {
      // The same bytes as the converter's golden files: the input's name is the location.
      EXPECT_EQ(written, ReadFile(Exports + "/expected." + extension));
    }
  }
}

TEST_F(ExportDataTest, CancelWritesNothing) {
  Export(FakeDialogs::Cancel);
  EXPECT_TRUE(dialogs->messages.isEmpty());
  EXPECT_TRUE(dialogs->errors.isEmpty());
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ExportDataTest, FailuresAreShownAndKeepTheOldFile) {
  const QString old = WriteFile("faults.sdr", "old\n");
  QDir(folder.path()).mkdir("a folder.csv");
  // The name ends in .csv so that the export gets past the check of the extension and fails on the
  // folder itself.
  Export(folder.filePath("a folder.csv"));
  Export(folder.filePath("faults.docx"));
  EXPECT_EQ(dialogs->errors, (QStringList{"Cannot write the file a folder.csv: Is a directory",
                                          "Choose a name ending in the extension of an export format: " +
                                              folder.filePath("faults.docx")}));
  EXPECT_TRUE(dialogs->messages.isEmpty());
  EXPECT_EQ(ReadFile(old), "old\n");
  EXPECT_FALSE(QFile::exists(folder.filePath("faults.docx")));
}

TEST_F(ExportDataTest, OrientationItemsSayWhatTheyShow) {
  EXPECT_EQ(window->OptionDD->statusTip(), "Show the dip direction of each plane");
  // For a plane dipping toward 090, the three tips promise 090, 180 and 000, and 000 is also the
  // exported strike.
  EXPECT_EQ(window->OptionRHR->statusTip(), "Show dip direction + 90 (the exports' strike is dip direction - 90)");
  EXPECT_EQ(window->OptionLHR->statusTip(),
            "Show dip direction - 90, the strike with the dip on its right, as the exports write it");
}

}  // namespace
}  // namespace kelvane
