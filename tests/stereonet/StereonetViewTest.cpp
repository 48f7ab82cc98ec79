// The stereonet in the window: shown and hidden, following loads, selection
// both ways, its drawing cache and File > Export Stereonet..., offscreen.

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "SvgClasses.h"
#include "WindowFixture.h"
#include "app/ResultGridView.h"
#include "app/StereonetView.h"
#include "stereonet/raster/StereonetRaster.h"

namespace kelvane {
namespace {

using StereonetWindowTest = WindowFixture;

QStringList Texts(const QWidget* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) texts << action->text();
  return texts;
}

TEST_F(StereonetWindowTest, HiddenAtStartShownFromTheViewMenuAndTheToolButton) {
  const QList<QAction*> menus = window->menuBar()->actions();
  ASSERT_EQ(menus.size(), 5);
  EXPECT_EQ(Texts(menus[2]->menu()),
            QStringList({"&Stereonet", "&Analysis", "S&ource", "&Problems", "", "&Equal-Area (Schmidt)",
                         "Equal-An&gle (Wulff)", "", "10° &Net", "", "Ne&xt Pane", "Pre&vious Pane"}));
  EXPECT_TRUE(window->EqualAreaAction()->isChecked());
  EXPECT_TRUE(window->NetAction()->isChecked());
  EXPECT_FALSE(window->ViewStereonetAction()->icon().pixmap(16).isNull());

  window->show();
  StereonetView* view = window->Stereonet();
  EXPECT_FALSE(view->isVisible());
  EXPECT_TRUE(view->Picture().Records().empty());
  EXPECT_FALSE(view->Picture().NetPaths().empty());
  qobject_cast<QToolButton*>(window->ToolBar()->widgetForAction(window->ViewStereonetAction()))->click();
  EXPECT_TRUE(view->isVisible());
  EXPECT_TRUE(window->ViewStereonetAction()->isChecked());
  window->ViewStereonetAction()->trigger();
  EXPECT_FALSE(view->isVisible());
}

// Orange: the colour of highlighted records.
int HighlightedPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == qRgb(0xFF, 0x8C, 0x00);
  return count;
}

class StereonetViewTest : public WindowFixture {
 protected:
  void SetUp() override {
    window->ViewStereonetAction()->trigger();
    window->resize(1000, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->GridView()->setFocus();  // the net chosen from the menu took the keyboard; its focus frame is no part of the net
  }

  StereonetView* View() const { return window->Stereonet(); }
  const StereonetPicture& Picture() const { return View()->Picture(); }
  void LoadFaults() { window->LoadFile(STEREONET_DATA "/faults.txt"); }

  // Paints the view at once, as the next frame would, and runs the window's
  // events until the drawing that the paint asked for has been delivered.
  void PaintAndWaitForTheNet() {
    View()->repaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !View()->Drawing(); }, 20000)) << "the net was not drawn";
  }

  // How often the base has been rendered once the view shows the net as it now stands.
  int RendersAfterPaint() {
    PaintAndWaitForTheNet();
    return View()->BaseRenderCount();
  }

  // The view as it shows the current net.
  QImage ShownNet() {
    PaintAndWaitForTheNet();
    return View()->grab().toImage();
  }

  // Selects grid rows first..last (1-based), all columns, as a drag over them does.
  void SelectRows(int first, int last) {
    const GridModel* model = window->Model();
    window->GridView()->selectionModel()->select(
        QItemSelection(model->index(first - 1, 0), model->index(last - 1, model->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
  }

  QPoint PixelOf(PlotPoint point) const {
    const PixelPoint pixel = StereonetFrame::Fit(View()->width(), View()->height()).ToPixel(point);
    return QPointF(pixel.x, pixel.y).toPoint();
  }

  QList<int> SelectedGridRows() const {
    QList<int> rows;
    for (const QModelIndex& index : window->GridView()->selectionModel()->selectedRows()) rows << index.row() + 1;
    return rows;
  }
};

TEST_F(StereonetViewTest, FollowsEveryLoadAndKeepsItsPictureOnARefusedOne) {
  LoadFaults();
  EXPECT_EQ(Picture().Records().size(), 12u);
  EXPECT_EQ(Picture().PlaneCount(), 11);
  EXPECT_EQ(Picture().Settings().projection, ProjectionKind::EqualArea);

  window->EqualAngleAction()->trigger();  // redraws at once, as the display options do
  EXPECT_EQ(Picture().Settings().projection, ProjectionKind::EqualAngle);
  EXPECT_EQ(Picture().Records().size(), 12u);
  window->LoadFile(WriteFile("two.txt", "NS60E 90/60 N\nH AN30E N\n"));
  EXPECT_EQ(Picture().Settings().projection, ProjectionKind::EqualAngle);
  EXPECT_EQ(Picture().Records().size(), 2u);
  EXPECT_EQ(Picture().PlaneCount(), 1);

  window->LoadFile(folder.filePath("missing.txt"));
  EXPECT_EQ(dialogs->messages, QStringList({"Cannot open the file missing.txt: No such file or directory"}));
  EXPECT_EQ(Picture().Records().size(), 2u);
}

TEST_F(StereonetViewTest, NetTurnsOffAndOnAtOnce) {
  LoadFaults();
  window->NetAction()->trigger();
  EXPECT_TRUE(Picture().NetPaths().empty());
  EXPECT_EQ(Picture().PlaneCount(), 11);
  window->NetAction()->trigger();
  EXPECT_FALSE(Picture().NetPaths().empty());
}

TEST_F(StereonetViewTest, SelectedGridRowsHighlightTheirRecords) {
  LoadFaults();
  const struct {
    int first, last;
    std::set<int> highlighted;
  } cases[] = {
      {2, 3, {2, 3}},
      {13, 13, {13}},
      {11, 15, {11, 12, 13}},  // rows 14 and 15 hold the comment and the blank line
      {14, 15, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "rows " << c.first << " to " << c.last);
    SelectRows(c.first, c.last);
    EXPECT_EQ(Picture().Highlighted(), c.highlighted);
  }
  SelectRows(2, 3);
  window->Integer1->trigger();  // shows the rows again, without a selection
  EXPECT_TRUE(Picture().Highlighted().empty());
  SelectRows(2, 3);
  LoadFaults();
  EXPECT_TRUE(Picture().Highlighted().empty());
}

TEST_F(StereonetViewTest, ClickNearARecordSelectsItsRowAndScrollsToIt) {
  QByteArray lines;
  for (int line = 1; line < 80; ++line) lines += "NS60E 90/60 N\n";
  lines += "EW30N R30E R\n";  // record 80, alone in its corner of the net
  window->LoadFile(WriteFile("eighty.txt", lines));
  const PlottedRecord& last = Picture().Records().back();
  ASSERT_EQ(last.recordNumber, 80);
  const QPoint striae = PixelOf(*last.striae);
  ASSERT_EQ(Picture().RecordNear(*last.striae, 0.05), 80);

  QTest::mouseClick(View(), Qt::LeftButton, {}, striae + QPoint(2, 1));
  EXPECT_EQ(SelectedGridRows(), QList<int>({80}));
  const QModelIndex current = window->GridView()->currentIndex();
  EXPECT_EQ(current.row(), 79);
  EXPECT_TRUE(window->GridView()->viewport()->rect().contains(window->GridView()->visualRect(current).center()));
  EXPECT_EQ(Picture().Highlighted(), std::set<int>({80}));

  QTest::mouseClick(View(), Qt::LeftButton, {}, QPoint(2, View()->height() - 2));  // outside the primitive
  EXPECT_EQ(SelectedGridRows(), QList<int>({80}));
}

TEST_F(StereonetViewTest, RendersTheBaseOnlyForALoadANetChangeOrAResize) {
  LoadFaults();
  const int afterLoad = RendersAfterPaint();
  EXPECT_EQ(HighlightedPixels(ShownNet()), 0);

  window->GridView()->verticalScrollBar()->setValue(5);
  SelectRows(1, 2);
  window->move(window->pos() + QPoint(40, 30));
  QApplication::processEvents();
  EXPECT_EQ(RendersAfterPaint(), afterLoad);
  // The highlights are painted over the cached base.
  EXPECT_GT(HighlightedPixels(ShownNet()), 0);
  EXPECT_EQ(View()->BaseRenderCount(), afterLoad);

  LoadFaults();
  EXPECT_EQ(RendersAfterPaint(), afterLoad + 1);
  window->NetAction()->trigger();
  EXPECT_EQ(RendersAfterPaint(), afterLoad + 2);
  window->resize(window->size() + QSize(60, 40));
  QApplication::processEvents();
  EXPECT_EQ(RendersAfterPaint(), afterLoad + 3);
}

// Pixels that are not white: what the view shows of a net.
int DrawnPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) != qRgb(255, 255, 255);
  return count;
}

// A file of `count` records, each its own plane and striae.
QByteArray ManyRecords(int count) {
  QByteArray lines;
  for (int i = 0; i < count; ++i)
    lines += "N" + QByteArray::number(i % 90) + "E" + QByteArray::number(10 + i % 80) + "SE R" +
             QByteArray::number(5 + i % 80) + "N N\n";
  return lines;
}

TEST_F(StereonetViewTest, ShowsTheGridFirstAndTheNetFollowsDrawnOffTheWindowsThread) {
  const int rendersBefore = RendersAfterPaint();  // the empty net at start
  window->LoadFile(WriteFile("many.txt", ManyRecords(3000)));
  // The next frame: the grid shows the new rows, the net is not drawn on the window's thread.
  window->repaint();
  EXPECT_EQ(Shown(1, 1), "N0E10SE");
  EXPECT_TRUE(View()->Drawing());
  EXPECT_EQ(View()->BaseRenderCount(), rendersBefore);
  EXPECT_EQ(DrawnPixels(View()->grab().toImage()), 0);

  QSignalSpy drawn(View(), &StereonetView::Drawn);
  ASSERT_TRUE(drawn.wait(20000));
  EXPECT_EQ(View()->BaseRenderCount(), rendersBefore + 1);
  EXPECT_GT(DrawnPixels(View()->grab().toImage()), 0);
  EXPECT_EQ(View()->Picture().Records().size(), 3000u);
}

// A load keeps the window's events flowing, so the requests that follow one
// another without a pause are new settings.
TEST_F(StereonetViewTest, TheNewestRequestWins) {
  window->LoadFile(WriteFile("many.txt", ManyRecords(3000)));
  const int rendersBefore = RendersAfterPaint();
  window->NetAction()->trigger();
  View()->repaint();  // starts drawing the net without its 10° net
  window->EqualAngleAction()->trigger();
  const QImage shown = ShownNet();
  // Only the last request was delivered: the equal-area net never shows.
  EXPECT_EQ(View()->BaseRenderCount(), rendersBefore + 1);
  EXPECT_EQ(View()->Picture().Records().size(), 3000u);
  EXPECT_EQ(View()->Picture().Settings().projection, ProjectionKind::EqualAngle);
  EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) ==
              RenderStereonet(View()->Picture(), View()->size()).convertToFormat(QImage::Format_RGB32));
}

TEST_F(StereonetViewTest, AResizeShowsTheLastNetScaledUntilTheNewOneIsDrawn) {
  window->LoadFile(WriteFile("many.txt", ManyRecords(3000)));
  const int rendersBefore = RendersAfterPaint();
  window->resize(window->size() - QSize(0, 150));
  QApplication::processEvents();
  window->repaint();
  EXPECT_EQ(View()->BaseRenderCount(), rendersBefore);
  EXPECT_GT(DrawnPixels(View()->grab().toImage()), 0);  // the last net, scaled
  EXPECT_EQ(RendersAfterPaint(), rendersBefore + 1);
}

class StereonetExportFromWindowTest : public StereonetViewTest {
 protected:
  // Exports through File > Export Stereonet... to `name` in the test's folder.
  QString Export(const QString& name) {
    const QString path = folder.filePath(name);
    dialogs->exportAnswers.push_back(path);
    window->ExportStereonetAction()->trigger();
    return path;
  }
};

TEST_F(StereonetExportFromWindowTest, WritesTheNetAsShownInBothFormats) {
  LoadFaults();
  SelectRows(2, 2);
  const QString svg = Export("net.svg");
  EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
  const auto counts = CountSvgClasses(ReadFile(svg).toStdString());
  EXPECT_EQ(counts.at("plane"), 11);
  EXPECT_EQ(counts.at("plane-highlight"), 1);
  EXPECT_GT(counts.at("net"), 0);

  const QImage png(Export("net.png"));
  EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
  EXPECT_EQ(png.size(), ExportedStereonetSize);
}

TEST_F(StereonetExportFromWindowTest, FailureShowsTheNameAndTheReasonAndWritesNothing) {
  LoadFaults();
  const struct {
    QString name;
    QString error;
  } cases[] = {
      {"missing/net.svg", "Cannot write the file net.svg: No such file or directory"},
      {"missing/net.png", "Cannot write the file net.png: No such file or directory"},
      {"net.pdf", "Cannot write the file net.pdf: the stereonet is written as .svg or .png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    dialogs->errors.clear();
    Export(c.name);
    EXPECT_EQ(dialogs->errors, QStringList({c.error}));
  }
  dialogs->errors.clear();
  dialogs->exportAnswers.push_back(FakeDialogs::Cancel);
  window->ExportStereonetAction()->trigger();
  EXPECT_TRUE(dialogs->errors.isEmpty());
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

}  // namespace
}  // namespace kelvane
