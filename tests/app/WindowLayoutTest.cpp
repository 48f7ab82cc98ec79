// A layout that works and is remembered: the first size, panes that share
// the width without squeezing any, what the window remembers between runs,
// columns wide enough for what they show, and the keyboard's way round the
// panes.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include "WindowFixture.h"
#include "app/AnalysisPanel.h"
#include "app/FieldBookEditor.h"
#include "app/HeaderPanel.h"
#include "app/ProblemsDock.h"
#include "app/ResultGridView.h"
#include "app/SourceEditor.h"
#include "app/StereonetView.h"

namespace kelvane {
namespace {

// These tests drive the window as a user would, through its actions, loads, key presses and
// clicks, and then measure panes or ask where the focus is. Show makes the window active, which
// the focus checks depend on; ManyLines supplies books long enough to scroll or to need wide
// columns; PaneWidth reads a pane's share from the central splitter. Events are processed between
// an action and a measurement where the layout has to settle first. What the window remembers is
// tested by closing it and building another on the same settings file.
class WindowLayoutTest : public WindowFixture {
 protected:
  // Waits until the window is active, since a widget reports hasFocus() only inside the active
  // window.
  void Show() {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  // A field book of `lines` records with long striae tokens.
  QString ManyLines(int lines) {
    // Every call writes the same file name, so a second call replaces the first book, and loading
    // it again uses the same path.
    QByteArray text;
    for (int i = 0; i < lines; ++i) text += "NS60E 129.74/40.97 N\n";
    return WriteFile("many.txt", text);
  }
  // The pane must be a direct child of the central splitter: indexOf gives -1 for any other
  // widget, which is no valid index into sizes().
  int PaneWidth(QWidget* pane) const { return window->CentralArea()->sizes()[window->CentralArea()->indexOf(pane)]; }
};

TEST_F(WindowLayoutTest, TheFirstStartFitsTheScreen) {
  Show();
  // The available area leaves out task bars and the like, and the frame below includes the title
  // bar, so the window must fit with its borders.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect frame = window->frameGeometry();
  EXPECT_TRUE(screen.contains(frame)) << screen.x() << "," << screen.y() << " " << screen.width() << "x" << screen.height()
                                      << " holds " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height();
  // Two thirds of the screen less an allowance for the frame: a free area of 1920 by 1080 asks for
  // at least 1270 by 680.
  EXPECT_GE(window->width(), screen.width() * 2 / 3 - 10);
  EXPECT_GE(window->height(), screen.height() * 2 / 3 - 40);
  // A load with errors opens the Problems view, and the grid keeps the larger part.
  window->LoadFile(WriteFile("book.txt", "NS6OE R30N N\nNS60E X N\n"));
  // Lets the newly opened view take its place, so that the heights compared below are the final
  // ones.
  QApplication::processEvents();
  ASSERT_FALSE(window->ProblemsView()->isHidden());
  EXPECT_GT(window->GridView()->height(), window->ProblemsView()->height());
}

TEST_F(WindowLayoutTest, PanesShareTheWidthAndNoneIsSqueezed) {
  // Sized before it is shown, so the shares are tested at a known small width and not at the one
  // derived from the screen.
  window->resize(1024, 700);
  Show();
  window->LoadFile(ManyLines(40));
  QWidget* net = window->Stereonet();
  QWidget* source = window->Editor();
  window->ViewStereonetAction()->trigger();
  QApplication::processEvents();
  EXPECT_GT(PaneWidth(window->GridView()), PaneWidth(net));  // the grid keeps the larger share
  window->Editor()->ViewSourceAction()->trigger();
  QApplication::processEvents();
  for (QWidget* pane : {static_cast<QWidget*>(window->GridView()), net, source}) {
    SCOPED_TRACE(pane->objectName().toStdString());
    EXPECT_GE(pane->width(), pane->minimumWidth());
    // A fixed floor besides minimumWidth(), which is 0 for a widget that sets none and would then
    // prove nothing.
    EXPECT_GE(pane->width(), 200);
  }
  EXPECT_GT(PaneWidth(window->GridView()), PaneWidth(net));
  EXPECT_GT(PaneWidth(window->GridView()), PaneWidth(source));
  // Turned off and on again, in any order, the net comes back usable.
  const int netWidth = PaneWidth(net);
  // Both panes are on at this point. The four triggers switch the net off, the source off, the
  // source on and the net on, so they come back in the opposite order to the one they were first
  // opened in.
  for (QAction* toggle : {window->ViewStereonetAction(), window->Editor()->ViewSourceAction(),
                          window->Editor()->ViewSourceAction(), window->ViewStereonetAction()})
    toggle->trigger();
  QApplication::processEvents();
  EXPECT_GE(net->width(), 200);
  // Two pixels of play for rounding when the splitter divides the width again.
  EXPECT_NEAR(PaneWidth(net), netWidth, 2);
}

TEST_F(WindowLayoutTest, TheWindowRemembersWhatWasChosen) {
  Show();
  const QString path = WriteFile("book.txt", "NS60E 30/40 N\n");
  window->LoadFile(path);
  window->Integer1->trigger();
  window->OptionRHR->trigger();
  window->Header()->ProjectionCheckBox()->setChecked(false);
  // The scripted dialog takes its answer from this queue, so the answer has to be there before the
  // action asks for it.
  dialogs->misfitLimitAnswers.push_back(15.0);
  window->MisfitLimitAction()->trigger();
  window->EqualAngleAction()->trigger();
  window->NetAction()->trigger();
  window->ViewStereonetAction()->trigger();
  window->Editor()->ViewSourceAction()->trigger();
  AnalysisPanel* analysis = window->AnalysisView();
  analysis->MethodBox()->setCurrentIndex(1);
  analysis->ResamplesBox()->setValue(50);
  analysis->SeedBox()->setValue(7);
  analysis->ContoursBox()->setCurrentIndex(4);
  analysis->StatesBox()->setCurrentIndex(2);
  analysis->OutlierLimitBox()->setValue(25);
  window->resize(900, 640);
  QApplication::processEvents();
  // close() gives false when the window refuses to close; nothing after this point would mean much
  // then.
  ASSERT_TRUE(window->close());

  // Destroys the old window before it builds the new one, which reads the same settings file
  // because the folder belongs to the fixture. The pointer `analysis` is dead from here on, so the
  // checks below ask the new window for its panel.
  FreshWindow();
  Show();
  EXPECT_TRUE(window->Integer1->isChecked());
  EXPECT_TRUE(window->OptionRHR->isChecked());
  EXPECT_FALSE(window->Header()->ProjectionCheckBox()->isChecked());
  EXPECT_FLOAT_EQ(window->CurrentOptions().misfitLimit, 15.0f);
  EXPECT_TRUE(window->EqualAngleAction()->isChecked());
  EXPECT_FALSE(window->NetAction()->isChecked());
  EXPECT_EQ(window->Stereonet()->Settings().projection, ProjectionKind::EqualAngle);
  EXPECT_TRUE(window->ViewStereonetAction()->isChecked());
  EXPECT_TRUE(window->Editor()->ViewSourceAction()->isChecked());
  // The panel's settings were changed but the panel was never opened, so its values must come back
  // while it stays closed.
  EXPECT_FALSE(window->ViewAnalysisAction()->isChecked());
  EXPECT_EQ(window->AnalysisView()->MethodBox()->currentIndex(), 1);
  EXPECT_EQ(window->AnalysisView()->ResamplesBox()->value(), 50);
  EXPECT_EQ(window->AnalysisView()->SeedBox()->value(), 7);
  EXPECT_EQ(window->AnalysisView()->ContoursBox()->currentIndex(), 4);
  EXPECT_EQ(window->AnalysisView()->StatesBox()->currentIndex(), 2);
  EXPECT_DOUBLE_EQ(window->AnalysisView()->OutlierLimitBox()->value(), 25);
  EXPECT_EQ(window->size(), QSize(900, 640));
  // File › Open Recent lists the book and opens it.
  EXPECT_EQ(window->RecentFiles(), QStringList{path});
  // Stands in for the user opening the menu, without putting a popup on the screen.
  emit window->RecentMenu()->aboutToShow();
  ASSERT_FALSE(window->RecentMenu()->actions().isEmpty());
  EXPECT_EQ(window->RecentMenu()->actions()[0]->text(), "&1 " + path);
  window->RecentMenu()->actions()[0]->trigger();
  EXPECT_EQ(Panel(0), "book.txt");
  // The plane NS60E strikes north-south and dips east, so by dip direction this cell would read
  // 90. It reads 180 only if the restored options are really used by the load and not merely
  // ticked in the menu.
  EXPECT_EQ(Shown(3, 1), "180");  // whole degrees, right-hand rule
}

TEST_F(WindowLayoutTest, ANewFileStartsAtItsTopLeft) {
  // Narrower than the columns, which need at least 378 + 500 = 878 pixels, so that there is
  // something to scroll sideways too.
  window->resize(700, 500);
  Show();
  window->LoadFile(ManyLines(500));
  window->GridView()->verticalScrollBar()->setValue(window->GridView()->verticalScrollBar()->maximum());
  window->GridView()->horizontalScrollBar()->setValue(window->GridView()->horizontalScrollBar()->maximum());
  // The second book is long as well: a position merely cut back to the new range would end near
  // its last row, not at 0.
  window->LoadFile(ManyLines(400));
  EXPECT_EQ(window->GridView()->verticalScrollBar()->value(), 0);
  EXPECT_EQ(window->GridView()->horizontalScrollBar()->value(), 0);
}

// Row numbers of five digits and tokens such as 129.74/40.97 show whole, and
// the band's captions still stand over their columns.
TEST_F(WindowLayoutTest, ColumnsAreWideEnoughForWhatTheyShow) {
  window->LoadFile(ManyLines(10500));
  const QFontMetrics metrics(window->GridView()->font());
  // The row numbers run to 10500, the widest text in column 0; the 2 keeps a little room beside
  // the digits.
  EXPECT_GE(window->GridView()->GridColumnWidth(0), metrics.horizontalAdvance("10500") + 2);
  EXPECT_GE(window->GridView()->GridColumnWidth(2), metrics.horizontalAdvance("129.74/40.97") + 2);
  EXPECT_EQ(Shown(0, 10500), "10500");
  const QLabel* original = window->Header()->findChild<QLabel*>("Panel_original_data");
  const QLabel* striae = window->Header()->findChild<QLabel*>("Panel5");
  // Uses ColumnStart instead of mapped positions, so the window need not be shown. The first
  // caption starts one pixel early, over the grid line; the others end just where the next column
  // starts.
  EXPECT_EQ(original->x(), window->GridView()->ColumnStart(1) - 1);
  EXPECT_EQ(original->x() + original->width(), window->GridView()->ColumnStart(3));
  EXPECT_EQ(striae->x() + striae->width(), window->GridView()->ColumnStart(7));
}

TEST_F(WindowLayoutTest, TheKeyboardReachesEveryPane) {
  Show();
  window->LoadFile(WriteFile("book.txt", "NS6OE R30N N\nNS60E 30/40 N\n"));
  // A pane chosen from the View menu takes the keyboard.
  window->ViewStereonetAction()->trigger();
  EXPECT_TRUE(window->Stereonet()->hasFocus());
  window->Editor()->ViewSourceAction()->trigger();
  EXPECT_TRUE(window->Editor()->Source()->hasFocus());
  // setChecked and not trigger: the first record's error has already opened this view, and a
  // trigger would close it again.
  window->ViewProblemsAction()->setChecked(true);
  QApplication::processEvents();
  // F6 goes round the panes shown; Shift+F6 back.
  window->GridView()->setFocus();
  QList<QWidget*> order;
  // Four steps for the four panes shown, so the last one must arrive back at the grid and prove
  // that the round closes.
  for (int step = 0; step < 4; ++step) {
    // Each key goes to whichever widget has the focus now, since the focus moves with every step.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    order << QApplication::focusWidget();
  }
  EXPECT_EQ(order, QList<QWidget*>({window->Stereonet(), window->Editor()->Source(), window->ProblemsView()->View(),
                                    window->GridView()}));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), window->ProblemsView()->View());
  // Tab leaves the grid rather than moving from cell to cell.
  window->GridView()->setFocus();
  QTest::keyClick(window->GridView(), Qt::Key_Tab);
  // Checks only that the focus has left the grid, not where it went.
  EXPECT_NE(QApplication::focusWidget(), window->GridView());
}

TEST_F(WindowLayoutTest, CopySelectAllAndRowNumbers) {
  Show();
  window->LoadFile(WriteFile("book.txt", "NS60E 30/40 N\nEW30N R30E R\nN20EV AN20E D\n"));
  EXPECT_TRUE(window->SelectAllAction()->isEnabled());
  // A click on a row number selects the row.
  QHeaderView* rows = window->GridView()->verticalHeader();
  // Mouse events of a header arrive at its viewport. Section 1 is the second row, and the 5 pixels
  // put the click inside it, clear of the border where a drag would resize it.
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, QPoint(5, rows->sectionViewportPosition(1) + 5));
  // selectedRows() lists only rows selected in all their columns, so a single entry means the
  // click took the whole row.
  const QModelIndexList selected = window->GridView()->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0].row(), 1);
  EXPECT_TRUE(window->CopyAction()->isEnabled());
  // Still so while another pane has the keyboard.
  window->ViewProblemsAction()->setChecked(true);
  window->ProblemsView()->View()->setFocus();
  EXPECT_TRUE(window->CopyAction()->isEnabled());
  window->CopyAction()->trigger();
  // The copied text starts with the second record, its cells parted by tabs, so the grid's
  // selection was copied although the Problems view had the focus.
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith("EW30N\tR30E\t"));
}

TEST_F(WindowLayoutTest, TheStereonetItemShowsItsTickAndTheProjectionSaysWhenItApplies) {
  // Some styles draw a checkable item's icon in place of its tick, so the menu leaves the picture
  // out and the action keeps it for the tool bar.
  EXPECT_FALSE(window->ViewStereonetAction()->isIconVisibleInMenu());
  EXPECT_FALSE(window->ViewStereonetAction()->icon().isNull());  // the tool bar's picture
  QCheckBox* projection = window->Header()->ProjectionCheckBox();
  EXPECT_TRUE(projection->toolTip().contains("next load (F5)"));
  window->LoadFile(WriteFile("book.txt", "NS60E 30/40 N\n"));
  // Unticked after the load, when the records shown were read with the old setting; the message
  // must name the key that loads them again.
  projection->setChecked(false);
  EXPECT_TRUE(window->statusBar()->currentMessage().contains("F5"));
}

}  // namespace
}  // namespace kelvane
