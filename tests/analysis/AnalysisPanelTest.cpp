// View > Analysis in the window, offscreen: following loads and edits, choosing
// records both ways, the bootstrap's progress and cancel, and the exports.

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextCursor>
#include <QTest>
#include <QThread>

#include "../stereonet/SvgClasses.h"
#include "WindowFixture.h"
#include "analysis/MohrFigure.h"
#include "app/FieldBookEditor.h"
#include "app/AnalysisPanel.h"
#include "app/FaultMisfitModel.h"
#include "app/FigureView.h"
#include "app/ResultGridView.h"
#include "app/SourceEditor.h"
#include "stereonet/raster/StereonetRaster.h"

namespace kelvane {
namespace {

const QString Dixie = ANALYSIS_DATA "/dixie-valley.txt";

class AnalysisPanelTest : public WindowFixture {
 protected:
  AnalysisPanel* Panel() const { return window->AnalysisView(); }

  void Open() {
    window->ViewAnalysisAction()->trigger();
    window->resize(1200, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // Runs the event loop until `done` holds, two minutes at most (a
  // sanitizer build on a busy machine is slow); whether it came to hold.
  template <typename Condition>
  static bool WaitUntil(Condition done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 120000) {
      QApplication::processEvents();
      QThread::msleep(1);
    }
    return done();
  }

  // Lets the panel's work finish and its results arrive.
  void WaitForPanel() {
    ASSERT_TRUE(WaitUntil([&] { return !Panel()->Busy(); }));
    QApplication::processEvents();
  }

  QList<int> SelectedGridRows() const {
    QList<int> rows;
    for (const QModelIndex& index : window->GridView()->selectionModel()->selectedRows()) rows << index.row() + 1;
    return rows;
  }
};

TEST_F(AnalysisPanelTest, IsOfferedInTheViewMenuAndComputesNothingWhileHidden) {
  const QMenu* view = window->menuBar()->actions()[2]->menu();
  EXPECT_EQ(view->actions()[1], window->ViewAnalysisAction());
  EXPECT_EQ(window->ViewAnalysisAction()->text(), "&Analysis");
  window->show();
  window->LoadFile(Dixie);
  EXPECT_FALSE(Panel()->isVisible());
  EXPECT_FALSE(Panel()->Busy());
  EXPECT_EQ(Panel()->ShownAnalysis(), nullptr);
  window->ViewAnalysisAction()->trigger();  // shown: it catches up with the load
  WaitForPanel();
  ASSERT_NE(Panel()->ShownAnalysis(), nullptr);
  EXPECT_EQ(Panel()->ShownAnalysis()->faults.faults.size(), 9u);
}

TEST_F(AnalysisPanelTest, FollowsEveryLoadAndEdit) {
  Open();
  Panel()->ResamplesBox()->setValue(0);
  window->LoadFile(Dixie);
  WaitForPanel();
  ASSERT_TRUE(Panel()->ShownAnalysis() && Panel()->ShownAnalysis()->solution);
  EXPECT_EQ(Panel()->Table()->model()->rowCount(), 9);
  EXPECT_TRUE(Panel()->Summary()->text().startsWith("Faults used: 9, left out: 0\nMethod: best fit\n"));

  // A line typed into the source view: the panel follows the edit's conversion.
  window->Editor()->ViewSourceAction()->setChecked(true);
  QTextCursor end = window->Editor()->Source()->textCursor();
  end.movePosition(QTextCursor::End);
  window->Editor()->Source()->setTextCursor(end);
  window->Editor()->Source()->insertPlainText("N50E43SE 130.47/42.60 X  # a sense that takes no part\n");
  ASSERT_TRUE(WaitUntil([&] { return !window->Editor()->ConversionPending(); }));
  WaitForPanel();
  EXPECT_EQ(Panel()->ShownAnalysis()->faults.leftOut.size(), 1u);
  EXPECT_TRUE(Panel()->Summary()->text().startsWith("Faults used: 9, left out: 1\nMethod"));
  EXPECT_EQ(Panel()->LeftOut()->toPlainText(), "line 11: sense not N, R, D or S\n");  // every one, in a list
  EXPECT_FALSE(Panel()->LeftOut()->isHidden());

  window->LoadFile(WriteFile("three.txt", "N10E45SE 129.74/40.97 N\nN30W45NE 79.42/43.32 N\n"));
  WaitForPanel();
  EXPECT_FALSE(Panel()->ShownAnalysis()->solution);
  EXPECT_TRUE(Panel()->Summary()->text().endsWith("No stress: 2 faults take part; the inversion needs at least 4"));
  EXPECT_EQ(Panel()->Table()->model()->rowCount(), 2);
}

TEST_F(AnalysisPanelTest, FollowsTheChosenMethod) {
  Open();
  Panel()->ResamplesBox()->setValue(0);
  window->LoadFile(Dixie);
  WaitForPanel();
  Panel()->MethodBox()->setCurrentIndex(1);
  WaitForPanel();
  const StressSolution& linear = *Panel()->ShownAnalysis()->solution;
  EXPECT_EQ(linear.method, InversionMethod::Linear);
  EXPECT_NEAR(LineOf(linear.axes[0]).trend, 118.05, 0.1);
  EXPECT_NE(Panel()->Summary()->text().indexOf("Method: linear (Michael)"), -1);
}

TEST_F(AnalysisPanelTest, ChoosingAFaultSelectsItsRecordAndTheGridSelectionHighlightsIt) {
  Open();
  Panel()->ResamplesBox()->setValue(0);
  window->LoadFile(Dixie);
  WaitForPanel();
  // The table lists the worst fitting fault first; choosing it selects its row in the grid.
  QTableView* table = Panel()->Table();
  const int record = table->model()->index(0, 1).data().toInt();
  const double first = table->model()->index(0, 2).data().toDouble();
  for (int row = 1; row < 9; ++row) EXPECT_GE(first, table->model()->index(row, 2).data().toDouble());
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
  EXPECT_EQ(SelectedGridRows(), QList<int>({record}));

  // Selecting a grid row selects it in the table and highlights it in both figures.
  Panel()->Net()->repaint();
  ASSERT_TRUE(WaitUntil([&] { return !Panel()->Net()->Rendering(); }));
  const int netRenders = Panel()->Net()->RenderCount();
  window->SelectRecord(5);
  EXPECT_EQ(table->model()->index(table->currentIndex().row(), 1).data().toInt(), 5);
  EXPECT_EQ(SelectedGridRows(), QList<int>({5}));
  Panel()->Net()->repaint();  // the figure is rendered off the window's thread
  ASSERT_TRUE(WaitUntil([&] { return !Panel()->Net()->Rendering(); }));
  EXPECT_EQ(Panel()->Net()->RenderCount(), netRenders + 1);
  const QImage net = Panel()->Net()->grab().toImage();
  int orange = 0;  // near the highlight's 0xFF8C00, its antialiased edges too
  for (int y = 0; y < net.height(); ++y)
    for (int x = 0; x < net.width(); ++x) {
      const QRgb p = net.pixel(x, y);
      orange += qRed(p) > 0xE0 && qGreen(p) > 0x60 && qGreen(p) < 0xB0 && qBlue(p) < 0x50;
    }
  EXPECT_GT(orange, 20);
}

TEST_F(AnalysisPanelTest, ClickingAPointOnAFigureSelectsItsRecord) {
  Open();
  Panel()->ResamplesBox()->setValue(0);
  window->LoadFile(Dixie);
  WaitForPanel();
  const StressAnalysis& analysis = *Panel()->ShownAnalysis();
  // The first fault's point on the Mohr diagram.
  Panel()->Figures()->setCurrentIndex(1);
  QApplication::processEvents();
  const MohrFrame frame = MohrFrame::Fit(*Panel()->ShownMohr(), Panel()->Mohr()->width(), Panel()->Mohr()->height());
  const PixelPoint at = frame.ToPixel(analysis.mohr.points[0].normal, analysis.mohr.points[0].shear);
  QTest::mouseClick(Panel()->Mohr(), Qt::LeftButton, {}, QPoint(int(at.x + 1), int(at.y)));
  EXPECT_EQ(SelectedGridRows(), QList<int>({1}));
  // A P axis on the net: record 7's is alone near the centre.
  Panel()->Figures()->setCurrentIndex(0);
  QApplication::processEvents();
  const StereonetFrame net = AnalysisNetFrame(*Panel()->ShownNet(), Panel()->Net()->width(), Panel()->Net()->height());
  const PixelPoint p = net.ToPixel(ProjectVector(analysis.faults.faults[6].axes.p, ProjectionKind::EqualArea));
  QTest::mouseClick(Panel()->Net(), Qt::LeftButton, {}, QPoint(int(p.x), int(p.y)));
  EXPECT_EQ(SelectedGridRows(), QList<int>({7}));
}

TEST_F(AnalysisPanelTest, ShowsTheBootstrapsProgressAndCanCancelIt) {
  Open();
  Panel()->ResamplesBox()->setValue(40);
  window->LoadFile(Dixie);
  WaitForPanel();
  ASSERT_TRUE(Panel()->ShownAnalysis()->confidence);
  EXPECT_EQ(Panel()->ShownAnalysis()->confidence->resamples, 40);
  EXPECT_FALSE(Panel()->Progress()->isVisible());
  EXPECT_NE(Panel()->Summary()->text().indexOf("40 resamples"), -1);

  // Many resamples: long enough to be seen running and cancelled.
  Panel()->MethodBox()->setCurrentIndex(1);  // linear: quick to start
  QByteArray lines;
  for (int copy = 0; copy < 3; ++copy) lines += ReadFile(Dixie);
  window->LoadFile(WriteFile("many.txt", lines));
  Panel()->ResamplesBox()->setValue(100000);
  ASSERT_TRUE(WaitUntil([&] { return Panel()->Progress()->isVisible(); }));
  EXPECT_EQ(Panel()->Progress()->maximum(), 200000);  // the stress's resamples, then the states' 
  EXPECT_TRUE(Panel()->CancelButton()->isVisible());
  EXPECT_TRUE(WaitUntil([&] { return Panel()->Progress()->value() > 0; }));
  QTest::mouseClick(Panel()->CancelButton(), Qt::LeftButton);
  WaitForPanel();
  EXPECT_FALSE(Panel()->Progress()->isVisible());
  EXPECT_FALSE(Panel()->ShownAnalysis()->confidence);  // the inversion stays, without a confidence
  EXPECT_EQ(Panel()->ShownAnalysis()->faults.faults.size(), 27u);
  EXPECT_TRUE(Panel()->Summary()->text().endsWith("Bootstrap cancelled."));
}

// Several stresses: the states in the table with their confidence, each
// state's summary when chosen, the number of states and the limit as asked.
TEST_F(AnalysisPanelTest, ShowsEachStressStateAndItsSummary) {
  Open();
  Panel()->ResamplesBox()->setValue(10);
  window->LoadFile(ANALYSIS_DATA "/../../docs/two-phases.txt");
  WaitForPanel();
  ASSERT_TRUE(Panel()->ShownAnalysis()->states);
  ASSERT_EQ(Panel()->ShownAnalysis()->states->states.size(), 2u);
  ASSERT_TRUE(Panel()->ShownAnalysis()->states->confidence);
  QComboBox* shown = Panel()->StateShownBox();
  ASSERT_EQ(shown->count(), 3);
  EXPECT_NE(Panel()->Summary()->text().indexOf("Stress states: 2"), -1);
  shown->setCurrentIndex(2);
  EXPECT_TRUE(Panel()->Summary()->text().startsWith("State 2 of 2:"));
  EXPECT_NE(Panel()->Summary()->text().indexOf("SHmax"), -1);
  // The table gives each fault its state, its misfit to it and the share of resamples that agree.
  QAbstractItemModel* model = Panel()->Table()->model();
  EXPECT_EQ(model->headerData(FaultMisfitModel::State, Qt::Horizontal).toString(), "State");
  int stated = 0;
  for (int row = 0; row < model->rowCount(); ++row)
    stated += QRegularExpression("^[12] \\([0-9.]+\u00B0, [0-9]+ %\\)$")
                  .match(model->index(row, FaultMisfitModel::State).data().toString())
                  .hasMatch();
  EXPECT_GE(stated, 80);
  // One state asked for: one found, and the chosen summary falls back to all faults.
  Panel()->StatesBox()->setCurrentIndex(1);
  WaitForPanel();
  EXPECT_EQ(Panel()->ShownAnalysis()->states->states.size(), 1u);
  EXPECT_EQ(shown->count(), 2);
  Panel()->OutlierLimitBox()->setValue(10);
  WaitForPanel();
  EXPECT_EQ(Panel()->ShownAnalysis()->states->request.outlierLimit, 10);
  // The right dihedra as the net's contours.
  Panel()->ContoursBox()->setCurrentIndex(Panel()->ContoursBox()->findText("Right dihedra"));
  WaitForPanel();
  EXPECT_TRUE(Panel()->ShownNet()->dihedra.has_value());
}

class AnalysisExportTest : public AnalysisPanelTest {
 protected:
  void SetUp() override {
    Open();
    Panel()->ResamplesBox()->setValue(20);
    window->LoadFile(Dixie);
    WaitForPanel();
  }
};

TEST_F(AnalysisExportTest, WritesEachFigureAndTheResults) {
  dialogs->exportAnswers = {folder.filePath("net.svg"), folder.filePath("net.png"), folder.filePath("mohr.svg"),
                            folder.filePath("mohr.png")};
  dialogs->resultsAnswers = {folder.filePath("results.txt"), folder.filePath("results.json")};
  Panel()->ExportNetClick();
  Panel()->ExportNetClick();
  Panel()->ExportMohrClick();
  Panel()->ExportMohrClick();
  Panel()->ExportResultsClick();
  Panel()->ExportResultsClick();
  EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
  const auto net = CountSvgClasses(ReadFile(folder.filePath("net.svg")).toStdString());
  EXPECT_EQ(net.at("stress-axis"), 3);
  EXPECT_EQ(net.at("p-axis"), 9);
  EXPECT_GT(net.at("contour-p"), 0);
  EXPECT_EQ(QImage(folder.filePath("net.png")).size(), ExportedStereonetSize);
  EXPECT_GT(CountSvgClasses(ReadFile(folder.filePath("mohr.svg")).toStdString()).at("mohr-circle"), 0);
  EXPECT_EQ(QImage(folder.filePath("mohr.png")).size(), QSize(MohrExportWidth, MohrExportHeight));
  EXPECT_TRUE(ReadFile(folder.filePath("results.txt")).startsWith("Stress inversion: best-fit\n"));
  EXPECT_TRUE(ReadFile(folder.filePath("results.json")).startsWith("{\n  \"method\": \"best-fit\""));
  EXPECT_NE(ReadFile(folder.filePath("results.json")).indexOf("\"confidence\": {\"resamples\": 20"), -1);
}

TEST_F(AnalysisExportTest, AFailureNamesTheFileAndLeavesTheOldOne) {
  const QString old = WriteFile("results.json", "old");
  dialogs->resultsAnswers = {folder.filePath("missing/results.json")};
  Panel()->ExportResultsClick();
  dialogs->exportAnswers = {folder.filePath("mohr.pdf"), FakeDialogs::Cancel};
  Panel()->ExportMohrClick();
  Panel()->ExportNetClick();
  EXPECT_EQ(dialogs->errors, QStringList({"Cannot write the file results.json: No such file or directory",
                                          "Cannot write the file mohr.pdf: the Mohr diagram is written as .svg or .png"}));
  EXPECT_EQ(ReadFile(old), "old");
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"results.json"}));
}

}  // namespace
}  // namespace kelvane
