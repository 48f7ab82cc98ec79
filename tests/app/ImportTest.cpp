// Opening another program's file in the window: it becomes a new, unsaved
// field book named after the file, which Save Field Book writes beside it
// and never over it; the title and the status bar say what was read; a table
// whose columns the header cannot name asks for them.

#include <QLabel>
#include <QStatusBar>

#include "WindowFixture.h"
#include "app/FieldBookEditor.h"

namespace kelvane {
namespace {

class ImportTest : public WindowFixture {};

const QByteArray Planes = ";LocName=ridge\r\n2,120,60,130,58\r\n13,90,80,1.75,9.85\r\n9,1,2,3,4\r\n";

TEST_F(ImportTest, AForeignFileBecomesANewFieldBookNamedAfterIt) {
  const QString path = WriteFile("ridge.fpl", Planes);
  dialogs->openAnswers.push_back(path);
  window->Open1->trigger();
  EXPECT_TRUE(dialogs->messages.isEmpty());
  EXPECT_EQ(window->Document().FaultCount(), 2);
  EXPECT_EQ(window->windowTitle(),
            " Kelvane - ridge.txt[*] - read as TectonicsFP fault planes: 2 of 3 rows became records, 1 problem "
            "(fields separated by commas)");
  EXPECT_EQ(window->statusBar()->findChild<QLabel*>("ImportStatus")->text(),
            "TectonicsFP fault planes: 2 of 3 rows became records, 1 problem");
  EXPECT_TRUE(window->Editor()->Book().Path().empty());
  EXPECT_EQ(window->Editor()->Book().Name(), "ridge.txt");

  // Save Field Book offers ridge.txt beside the file; the file itself stays as it was.
  const QString book = folder.filePath("ridge.txt");
  dialogs->fieldBookAnswers.push_back(book);
  window->Editor()->SaveFieldBookAction()->trigger();
  EXPECT_EQ(dialogs->proposedFieldBooks, QStringList{book});
  EXPECT_EQ(ReadFile(book), QByteArray::fromStdString(window->Document().LoadedText()));
  EXPECT_EQ(ReadFile(path), Planes);
  EXPECT_EQ(window->windowTitle(), " Kelvane - ridge.txt[*]");

  // A field book opened next clears what the import said.
  dialogs->openAnswers.push_back(book);
  window->Open1->trigger();
  EXPECT_EQ(window->statusBar()->findChild<QLabel*>("ImportStatus")->text(), QString());
}

TEST_F(ImportTest, ATableWhoseColumnsHaveNoNamesAsksForThem) {
  const QString path = WriteFile("field.csv", "Azi,Inc,Lin az,Lin inc,Mov\n120,60,130,58,N\n");
  ColumnChoice columns;
  columns[TableField::DipDirection] = 1;
  columns[TableField::Dip] = 2;
  columns[TableField::Trend] = 3;
  columns[TableField::Plunge] = 4;
  columns[TableField::Sense] = 5;
  dialogs->columnAnswers.push_back(columns);
  dialogs->openAnswers.push_back(path);
  window->Open1->trigger();
  EXPECT_EQ(dialogs->questions,
            QStringList{"columns Azi|Inc|Lin az|Lin inc|Mov for dip_direction or strike, dip, trend (or rake), plunge, "
                        "sense"});
  EXPECT_EQ(window->Document().FaultCount(), 1);
  EXPECT_TRUE(dialogs->messages.isEmpty());

  // Cancelled, the table is not opened and nothing is said.
  dialogs->columnAnswers.push_back(std::nullopt);
  dialogs->openAnswers.push_back(path);
  window->Open1->trigger();
  EXPECT_TRUE(dialogs->messages.isEmpty());
  EXPECT_EQ(window->Document().FaultCount(), 1);
}

}  // namespace
}  // namespace kelvane
