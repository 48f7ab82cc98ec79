#pragma once
// View > Analysis: the stress behind the loaded faults, beside the grid.
// The method, the bootstrap's resamples and seed, and what the net's
// contours show are chosen at the top; below are the net (stress axes with
// their confidence, P and T axes, contours, slip arrows coloured by misfit)
// and the Mohr diagram, the summary, the faults by misfit, and the exports.
//
// Everything is computed off the window's thread (LatestJob): first the
// inversion and the figures, shown at once, then the bootstrap, whose
// progress shows and which can be cancelled (the inversion stays shown). A
// hidden panel computes nothing; it catches up when it is shown.

#include <QWidget>
#include <memory>
#include <set>

#include "analysis/AnalysisNet.h"
#include "analysis/MohrFigure.h"
#include "app/LatestJob.h"
#include "app/UserDialogs.h"
#include "stereonet/StereonetSvg.h"
#include "document/FaultDocument.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace kelvane {

class FaultMisfitModel;
class FigureView;

class AnalysisPanel : public QWidget {
  Q_OBJECT
 public:
  AnalysisPanel(const FaultDocument& document, UserDialogs& dialogs, QWidget* parent = nullptr);

  // The document's records are new: computed again now, or when next shown.
  void DocumentChanged();
  // The projection and the net of the window's View menu.
  void SetNetSettings(const StereonetSettings& settings);
  // The records selected in the grid, drawn in orange.
  void SetHighlighted(std::set<int> recordNumbers);

  void ExportNetClick();
  void ExportMohrClick();
  void ExportResultsClick();

  // The analysis shown, or null before the first one.
  const StressAnalysis* ShownAnalysis() const { return shown_ ? &shown_->analysis : nullptr; }
  // The figures shown, or null before the first analysis.
  const AnalysisNet* ShownNet() const { return shown_ ? shown_->net.get() : nullptr; }
  const MohrFigure* ShownMohr() const { return shown_ ? shown_->mohr.get() : nullptr; }
  // A computation runs or waits.
  bool Busy() const;

  QComboBox* MethodBox() const { return method_; }
  QSpinBox* ResamplesBox() const { return resamples_; }
  QSpinBox* SeedBox() const { return seed_; }
  QComboBox* ContoursBox() const { return contours_; }
  QComboBox* StatesBox() const { return states_; }
  QDoubleSpinBox* OutlierLimitBox() const { return outlierLimit_; }
  QComboBox* StateShownBox() const { return stateView_; }
  QProgressBar* Progress() const { return progress_; }
  QPushButton* CancelButton() const { return cancel_; }
  QLabel* Summary() const { return summary_; }
  // Every record left out, a line each.
  QPlainTextEdit* LeftOut() const { return leftOut_; }
  QTableView* Table() const { return table_; }
  FigureView* Net() const { return net_; }
  FigureView* Mohr() const { return mohr_; }
  QTabWidget* Figures() const { return figures_; }

  QSize sizeHint() const override { return {440, 600}; }

 signals:
  // A fault was chosen in the table or on a figure.
  void RecordChosen(int recordNumber);
  // A computation's result is shown (the inversion, then the bootstrap).
  void Shown();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // One computed state: the records it was computed from, the analysis and its figures.
  struct Result {
    std::shared_ptr<const RecordTable> records;
    int faultCount = 0;
    StressAnalysis analysis;
    std::shared_ptr<const AnalysisNet> net;
    std::shared_ptr<const MohrFigure> mohr;
  };

  QWidget* CreateControls();
  QWidget* CreateExports();
  void Recompute();
  void StartBootstrap(std::shared_ptr<const Result> base);
  void RebuildNet();
  void Show(std::shared_ptr<const Result> result);
  void ShowFigures();
  // The figures as shown, highlights included.
  DrawingFunction NetDrawing() const;
  DrawingFunction MohrDrawing() const;
  void ExportFigure(const DrawingFunction& draw, QSize size, std::string_view figure);
  void ShowProgress(int done, int total);
  // The summary of all faults, or of the state chosen.
  void ShowSummary();
  void CancelBootstrap();
  void NetClicked(QPointF position);
  void MohrClicked(QPointF position);
  void TableRowChosen();
  AnalysisNetOptions NetOptions() const;
  StressRequest Request() const;

  const FaultDocument& document_;
  UserDialogs& dialogs_;
  LatestJob job_{QStringLiteral("Cannot analyse the stress")};  // the inversion, then its bootstrap
  LatestJob netJob_{QStringLiteral("Cannot draw the analysis's net")};  // the net again for other contours or settings
  std::shared_ptr<const Result> shown_;
  StereonetSettings settings_;
  std::set<int> highlighted_;
  bool stale_ = true;      // the document changed since the last computation began
  bool cancelled_ = false; // the shown result's bootstrap was cancelled
  bool followingGrid_ = false;

  QComboBox* method_;
  QSpinBox* resamples_;
  QSpinBox* seed_;
  QComboBox* contours_;
  QComboBox* states_;
  QDoubleSpinBox* outlierLimit_;
  QComboBox* stateView_;
  QProgressBar* progress_;
  QPushButton* cancel_;
  QTabWidget* figures_;
  FigureView* net_;
  FigureView* mohr_;
  QLabel* summary_;
  QPlainTextEdit* leftOut_;
  QTableView* table_;
  FaultMisfitModel* model_;
};

}  // namespace kelvane
