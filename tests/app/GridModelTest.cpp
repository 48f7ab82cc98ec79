// The grid's table model: a sound Qt model, cells decoded for the screen only.

#include <QAbstractItemModelTester>

#include "WindowFixture.h"

namespace kelvane {
namespace {

using GridModelTest = WindowFixture;

TEST_F(GridModelTest, PassesQtModelChecksThroughLoadsAndOptionChanges) {
  // Attached before the first load because the tester checks the model as its signals arrive, so
  // both loads and the option change run under it.
  QAbstractItemModelTester tester(window->Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
  window->LoadFile(WriteFile("faults.txt", "NS60E 30/40 N\nH AN30E N\n"));
  window->OptionRHR->trigger();
  window->LoadFile(WriteFile("empty.txt", ""));
  EXPECT_EQ(window->Model()->rowCount(), 0);
  EXPECT_EQ(Shown(1, 0), "Fault Plane");  // the header row stays
}

TEST_F(GridModelTest, CellsAreReadOnly) {
  window->LoadFile(WriteFile("faults.txt", "NS60E 30/40 N\n"));
  // Model indexes start at 0 while Shown counts the header as row 0, so index (0, 0) is the cell
  // that Shown(1, 1) reads below.
  const QModelIndex cell = window->Model()->index(0, 0);
  EXPECT_FALSE(window->Model()->flags(cell) & Qt::ItemIsEditable);
  EXPECT_FALSE(window->Model()->setData(cell, "EW30N"));
  EXPECT_EQ(Shown(1, 1), "NS60E");
}

TEST_F(GridModelTest, BytesShowAsUtf8WhenValidElseLatin1) {
  // The UTF-8 literal is split before "bram" because b is a hex digit and would extend the \xAD
  // escape. The cut case holds two bytes of a three-byte sequence, so E6 and 96 each become one
  // Latin-1 character.
  const struct {
    const char* name;
    QByteArray remark;
    QString shown;
  } cases[] = {
      {"ASCII", "# site 3", "# site 3"},
      {"UTF-8", "# P\xC5\x99\xC3\xAD" "bram \xE6\x96\xAD\xE5\xB1\xA4", QString::fromUtf8("# Příbram 断層")},
      {"Latin-1", "# P\xE9trkov \xB0", QString::fromUtf8("# Pétrkov °")},
      {"cut UTF-8", "# \xE6\x96", QString::fromUtf8("# æ\u0096")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->LoadFile(WriteFile("remark.txt", "NS60E 30/40 N " + c.remark + "\n"));
    // Column 8 joins the load's misfit note and the remark.
    EXPECT_EQ(Shown(8, 1), "Misfit=0.6 " + c.shown);
  }
}

}  // namespace
}  // namespace kelvane
