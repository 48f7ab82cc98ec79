// The window as it opens: captions, menus, marks, header band, grid and status bar.

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <functional>

#include "WindowFixture.h"
#include "app/HeaderPanel.h"
#include "app/ResultGridView.h"
#include "app/TFormAbout.h"

namespace kelvane {
namespace {

using StartUpTest = WindowFixture;

// The tests read a window that WindowFixture has just built, with no settings or recovered edits,
// and compare its state with fixed texts, pixels and colours. Most need no visible window; those
// that measure laid-out geometry call show() first. Menus are checked through two helpers:
// MenuTitled finds a menu by its exact caption, mnemonic mark included, and gives nullptr when no
// caption matches, and Texts turns a bar or menu into a list, so one comparison covers wording,
// order and separators. Grid cells are read through Shown, which counts columns and rows from 1
// and keeps 0 for headers.
QMenu* MenuTitled(QMenuBar* bar, const QString& title) {
  for (QAction* action : bar->actions())
    if (action->text() == title) return action->menu();
  return nullptr;
}

// Takes a QWidget so that it serves the menu bar as well as a menu. A separator has no text, so
// each "" in an expected list marks where a separator stands.
QStringList Texts(const QWidget* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) texts << action->text();
  return texts;
}

TEST_F(StartUpTest, CaptionAndMenusWithMnemonics) {
  EXPECT_EQ(window->windowTitle(), " Kelvane");
  EXPECT_FALSE(window->windowIcon().isNull());
  QMenuBar* bar = window->menuBar();
  EXPECT_EQ(Texts(bar), QStringList({"&File", "&Edit", "&View", "&Option", "&Help"}));

  EXPECT_EQ(Texts(MenuTitled(bar, "&File")),
            QStringList({"&New", " &Open", "Open Rec&ent", " &Save", "Export &Data...", "Export S&tereonet...", "",
                         "Save Field &Book", "Save Field Book &As...", "&Reload", "", "E&xit"}));
  // Nothing to edit at start: the grid holds no cells to copy and the source view is hidden.
  QMenu* edit = MenuTitled(bar, "&Edit");
  // menuAction() is the entry in the menu bar, so this checks that the whole menu is greyed out,
  // not one item in it.
  EXPECT_FALSE(edit->menuAction()->isEnabled());
  EXPECT_EQ(Texts(edit), QStringList({"&Undo", "&Redo", "", "Cu&t", "&Copy", "&Paste", "Select &All", "", "&Find..."}));
  QMenu* option = MenuTitled(bar, "&Option");
  EXPECT_EQ(Texts(option), QStringList({"Integer &or Float", "&Fault Orientation", "&Misfit Limit..."}));
  // The submenus are reached by position, so these two lines rely on the order compared just
  // above.
  EXPECT_EQ(Texts(option->actions()[0]->menu()), QStringList({"&Integer", "&Float"}));
  EXPECT_EQ(Texts(option->actions()[1]->menu()), QStringList({"&Dip Direction", "&Right-Hand Rule", "&Left-Hand Rule"}));
  EXPECT_EQ(Texts(MenuTitled(bar, "&View")),
            QStringList({"&Stereonet", "&Analysis", "S&ource", "&Problems", "", "&Equal-Area (Schmidt)",
                         "Equal-An&gle (Wulff)", "", "10° &Net", "", "Ne&xt Pane", "Pre&vious Pane"}));
  EXPECT_EQ(Texts(MenuTitled(bar, "&Help")), QStringList({"Kelvane &Help", "&About"}));
  EXPECT_EQ(window->HelpAction()->shortcut(), QKeySequence(Qt::Key_F1));
}

// Alt and a letter reach one item of a menu, never two.
TEST_F(StartUpTest, EveryMenuItemHasAMnemonicOfItsOwn) {
  // A std::function, because the lambda calls itself for submenus and needs a name with a type to
  // do so. The path grows on the way down, so a failure reads like "&Option > Integer &or Float >
  // &Integer".
  std::function<void(const QWidget*, const QString&)> check = [&](const QWidget* menu, const QString& path) {
    // A new set for each call: a letter need only be unique within its own menu. The x of "E&xit"
    // and that of "Ne&xt Pane" do not clash, because they stand in different menus.
    QSet<QChar> letters;
    for (const QAction* action : menu->actions()) {
      // A separator has no text and would fail the check for a mnemonic.
      if (action->isSeparator()) continue;
      const QString text = action->text();
      const qsizetype mark = text.indexOf('&');
      SCOPED_TRACE((path + text).toStdString());
      // Without a mark indexOf gives -1, and at(mark + 1) would then take the first letter for the
      // mnemonic. The assertion leaves only this call of the lambda, so the menus above it are
      // still checked.
      ASSERT_GE(mark, 0);
      // Compared in lower case, since Alt with a letter does not tell "&S" from "&s".
      EXPECT_FALSE(letters.contains(text.at(mark + 1).toLower()));
      letters.insert(text.at(mark + 1).toLower());
      if (action->menu()) check(action->menu(), path + text + " > ");
    }
  };
  check(window->menuBar(), "");
}

TEST_F(StartUpTest, StandardShortcutsAndPictures) {
  // Compared with the platform's standard key, not with a fixed one, so the expected value changes
  // with the system as the shortcut does.
  EXPECT_EQ(window->Open1->shortcut(), QKeySequence(QKeySequence::Open));
  EXPECT_EQ(window->Save1->shortcut(), QKeySequence(QKeySequence::Save));
  EXPECT_EQ(window->Exit1->shortcut(), QKeySequence(QKeySequence::Quit));
  // An icon can be non-null and still have nothing to draw; asking for a 16-pixel pixmap shows
  // that a picture really comes out.
  for (QAction* action : {window->Open1, window->Save1, window->Exit1, window->OptionDD, window->OptionRHR, window->OptionLHR})
    EXPECT_FALSE(action->icon().pixmap(16).isNull()) << action->text().toStdString();
  // Compares pointers, so the tool bar must hold these very actions, in this order and with
  // nothing else beside them.
  EXPECT_EQ(window->ToolBar()->actions(), QList<QAction*>({window->Open1, window->Save1, window->ViewStereonetAction()}));
}

TEST_F(StartUpTest, OptionMarksStartAtFloatDipDirectionAndProjection) {
  // Both sides of each choice are checked, so two marks set at once would fail as surely as the
  // wrong one.
  EXPECT_FALSE(window->Integer1->isChecked());
  EXPECT_TRUE(window->Float1->isChecked());
  EXPECT_TRUE(window->OptionDD->isChecked());
  EXPECT_FALSE(window->OptionRHR->isChecked());
  EXPECT_FALSE(window->OptionLHR->isChecked());
  EXPECT_TRUE(window->Header()->ProjectionCheckBox()->isChecked());
  EXPECT_EQ(window->Header()->ProjectionCheckBox()->text(), "Projection (azimuth/plunge)");
}

TEST_F(StartUpTest, HeaderBandCaptionsStandOverTheirColumns) {
  struct Caption {
    const char* name;
    const char* text;
    QRect place;
    QColor colour;
  };
  // Places are x, y, width and height within the header band. They meet without gaps: 32 + 143 =
  // 175, where the reformatted part starts, and below it 175 + 87 = 262 and 262 + 87 = 349, which
  // is also 175 + 174.
  const Caption captions[] = {
      {"Panel_original_data", "Original Data", {32, 0, 143, 40}, QColor(255, 255, 0)},
      {"Panel_reformatted_data", "Reformatted Data", {175, 0, 174, 20}, QColor(128, 0, 0)},
      {"Panel4", "Fault Plane", {175, 20, 87, 20}, QColor(128, 128, 0)},
      {"Panel5", "Striae", {262, 20, 87, 20}, QColor(0, 128, 0)},
      {"Label1", "onto Fault Plane", {380, 24, 84, 12}, QColor(0, 128, 128)},
  };
  for (const Caption& caption : captions) {
    SCOPED_TRACE(caption.name);
    auto* label = window->Header()->findChild<QLabel*>(caption.name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), caption.text);
    EXPECT_EQ(label->pos(), caption.place.topLeft());
    // Position and height are exact, but the width is only a lower bound, since columns can be
    // wider than these numbers to fit their text.
    EXPECT_GE(label->width(), caption.place.width());
    EXPECT_EQ(label->height(), caption.place.height());
    EXPECT_EQ(label->palette().color(QPalette::Window), caption.colour);
  }
  EXPECT_EQ(window->Header()->height(), 40);
}

TEST_F(StartUpTest, ColumnCaptionsStandOverTheirGridColumns) {
  window->show();
  ResultGridView* grid = window->GridView();
  // Where grid column `column` starts, in the window's coordinates.
  auto start = [&](int column) {
    // Captions and grid sit in different widgets, so both are mapped to the window before they are
    // compared. The view counts its columns from 0 and leaves out the row numbers, hence column -
    // 1.
    return grid->viewport()->mapTo(window.get(), QPoint(grid->columnViewportPosition(column - 1), 0)).x();
  };
  const struct {
    const char* name;
    int first, last;
  } captions[] = {{"Panel_original_data", 1, 2}, {"Panel_reformatted_data", 3, 6}, {"Panel4", 3, 4}, {"Panel5", 5, 6}};
  for (const auto& caption : captions) {
    SCOPED_TRACE(caption.name);
    const QWidget* label = window->Header()->findChild<QLabel*>(caption.name);
    const int left = label->mapTo(window.get(), QPoint(0, 0)).x();
    EXPECT_LE(std::abs(left - start(caption.first)), 1);  // at most the grid line before the column
    // The right edge is exact: a caption ends where the column after its last one starts, so
    // "Panel5" over columns 5 and 6 must reach the start of column 7.
    EXPECT_EQ(left + label->width(), start(caption.last + 1));
  }
  EXPECT_EQ(window->Header()->palette().color(QPalette::Window), QColor(0, 128, 128));
}

TEST_F(StartUpTest, GridShowsHeaderTextsAndTwentyNumberedEmptyRows) {
  EXPECT_EQ(window->Model()->rowCount(), 20);
  EXPECT_EQ(window->Model()->columnCount(), 8);
  const QStringList headers = {"Fault Plane", "Striae", "az", "pl", "az", "pl", "Sense", "Remark"};
  for (int column = 1; column <= 8; ++column) EXPECT_EQ(Shown(column, 0), headers[column - 1]);
  for (int row = 1; row <= 20; ++row) {
    EXPECT_EQ(Shown(0, row), QString::number(row));
    for (int column = 1; column <= 8; ++column) EXPECT_EQ(Shown(column, row), "");
  }
  // Qt counts the grid line as part of the row, so the row is one line width taller than the space
  // for its text.
  EXPECT_EQ(window->GridView()->rowHeight(0), ResultGridView::RowHeight + ResultGridView::GridLineWidth);
  EXPECT_EQ(window->GridView()->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(window->GridView()->selectionMode(), QAbstractItemView::ContiguousSelection);
  const QFontMetrics metrics(window->GridView()->font());  // fixed pitch: every letter as wide as any other
  EXPECT_EQ(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W'));
}

TEST_F(StartUpTest, RemarkColumnFollowsTheWindowWidth) {
  const struct {
    int windowWidth;
    int remarkWidth;
  } cases[] = {{574, 500}, {878, 500}, {879, 501}, {1000, 622}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windowWidth);
    window->GridView()->FitColumns(c.windowWidth);
    // The first eight widths add up to 378 and the remark takes the rest, but never less than 500.
    // So 878 gives just 500, 879 gives 501, 1000 gives 622, and 574 stays at 500.
    const int widths[] = {30, 80, 60, 45, 40, 45, 40, 38, c.remarkWidth};
    for (int column = 0; column <= 8; ++column) EXPECT_EQ(window->GridView()->GridColumnWidth(column), widths[column]);
  }
  window->show();
  window->resize(1200, 400);
  // Once shown, the grid follows the width of the window with its frame, not that of the area
  // inside it.
  EXPECT_EQ(window->GridView()->GridColumnWidth(8), window->frameGeometry().width() - 378);
}

// Before a load the status bar says nothing, and there is no progress bar
// while nothing runs; the grid says how to start.
TEST_F(StartUpTest, StatusBarPanelsAndProgressBarInside) {
  EXPECT_EQ(Panel(0), "");
  EXPECT_EQ(Panel(1), "");
  EXPECT_EQ(window->GridView()->Hint(), "Open a field book with Ctrl+O, or drop one here.");
  QProgressBar* bar = window->Status()->ProgressBar();
  EXPECT_TRUE(window->statusBar()->isAncestorOf(bar));
  // isHidden() asks about the bar itself. isVisible() would be false here in any case, because the
  // window has not been shown.
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 5);
  EXPECT_EQ(bar->geometry(), QRect(360, 5, 49, 9));
}

TEST_F(StartUpTest, AboutWindowStartsHidden) { EXPECT_FALSE(window->About()->isVisible()); }

}  // namespace
}  // namespace kelvane
