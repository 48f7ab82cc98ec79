/*
 * Runs the stress analysis of the document's faults and lets the user steer, cancel and export it.
 * Recompute reads the controls on the window's thread and hands a job copies of what it needs; the
 * job builds a Result and returns a closure that shows it. Show stores it in shown_, which the
 * summary, figures, clicks and exports read, and StartBootstrap may then repeat the path with
 * confidence added. RebuildNet is a separate job that replaces just the net. A shown Result is
 * never modified: later stages copy it and swap the pointer, so drawings and jobs holding the old
 * one stay valid.
 */
#include "app/Activity.h"
#include "app/AnalysisPanel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QIcon>
#include <QPixmap>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "analysis/MisfitClasses.h"
#include "analysis/StressReport.h"
#include "app/ByteText.h"
#include "app/FaultMisfitModel.h"
#include "app/FigureView.h"
#include "files/AtomicFile.h"
#include "stereonet/raster/StereonetRaster.h"

namespace kelvane {
namespace {

// How near, in pixels, a click must fall to a point to pick its record.
constexpr double PickDistance = 6;
constexpr int DefaultResamples = 200;

// The position in this list matters: CreateControls selects index 3 as the default, so an entry
// inserted before "P axes" would change it. The enum value travels as item data.
const std::pair<const char*, ContourData> ContourChoices[] = {
    {"None", ContourData::None},    {"Poles", ContourData::Poles}, {"Striae", ContourData::Striae},
    {"P axes", ContourData::PAxes}, {"T axes", ContourData::TAxes}, {"Right dihedra", ContourData::Dihedra},
};

// Tells Show whether a net still matches the controls. Of the settings it compares the projection
// and showNet, the same two SetNetSettings tests; a further setting that affects the drawing has
// to join both tests, or changing it would not redraw the net.
bool SameNetOptions(const AnalysisNetOptions& a, const AnalysisNetOptions& b) {
  return a.settings.projection == b.settings.projection && a.settings.showNet == b.settings.showNet &&
         a.contours == b.contours && a.density == b.density && a.ptAxes == b.ptAxes && a.stress == b.stress;
}


}  // namespace

// Builds the widgets from top to bottom and connects their signals last, so that no slot runs
// while a member it uses is still unset.
AnalysisPanel::AnalysisPanel(const FaultDocument& document, UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), document_(document), dialogs_(dialogs) {
  setObjectName("Analysis");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  column->addWidget(CreateControls());

  // Widgets made without a parent get one when a layout, tab widget or splitter takes them in, and
  // are deleted with it.
  figures_ = new QTabWidget;
  net_ = new FigureView;
  net_->setObjectName("AnalysisNet");
  mohr_ = new FigureView;
  mohr_->setObjectName("MohrDiagram");
  figures_->addTab(net_, "Stereonet");
  figures_->addTab(mohr_, "Mohr diagram");
  stateView_ = new QComboBox;
  stateView_->setObjectName("StateShown");
  stateView_->setToolTip("The summary of all faults, or of one stress state");
  stateView_->hide();
  summary_ = new QLabel;
  summary_->setObjectName("AnalysisSummary");
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Every record left out, in a list that scrolls: a large file may leave out thousands.
  leftOut_ = new QPlainTextEdit;
  leftOut_->setObjectName("LeftOutRecords");
  leftOut_->setReadOnly(true);
  leftOut_->setLineWrapMode(QPlainTextEdit::NoWrap);
  leftOut_->hide();
  // A view does not own its model, so the panel is made the model's parent to delete it.
  model_ = new FaultMisfitModel(this);
  table_ = new QTableView;
  table_->setObjectName("FaultsByMisfit");
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(20);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setResizeContentsPrecision(100);  // measuring every row of 30,000 faults froze the window
  table_->horizontalHeader()->setStretchLastSection(true);

  auto* upper = new QWidget;
  auto* upperColumn = new QVBoxLayout(upper);
  upperColumn->setContentsMargins(0, 0, 0, 0);
  upperColumn->addWidget(figures_, 1);
  // The summary beside the faults, so the figure keeps the height.
  auto* lower = new QWidget;
  auto* lowerRow = new QHBoxLayout(lower);
  lowerRow->setContentsMargins(0, 0, 0, 0);
  summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* summaryColumn = new QVBoxLayout;
  summaryColumn->addWidget(stateView_);
  summaryColumn->addWidget(summary_);
  summaryColumn->addWidget(leftOut_, 1);
  lowerRow->addLayout(summaryColumn, 2);
  lowerRow->addWidget(table_, 3);
  auto* split = new QSplitter(Qt::Vertical);
  split->setChildrenCollapsible(false);
  split->addWidget(upper);
  split->addWidget(lower);
  split->setStretchFactor(0, 2);
  split->setStretchFactor(1, 1);
  // The starting heights have the same 2 to 1 ratio as the stretch factors, which share out later
  // changes of height.
  split->setSizes({400, 200});
  column->addWidget(split, 1);
  column->addWidget(CreateExports());

  connect(net_, &FigureView::Clicked, this, &AnalysisPanel::NetClicked);
  connect(mohr_, &FigureView::Clicked, this, &AnalysisPanel::MohrClicked);
  // setModel gives the table a new selection model, so this connection has to come after it;
  // setting another model later would lose the connection.
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &AnalysisPanel::TableRowChosen);
  connect(stateView_, &QComboBox::currentIndexChanged, this, &AnalysisPanel::ShowSummary);
}

// Fills in each control before connecting it, so that setting the defaults starts no computation.
// Changes that affect the inversion or bootstrap go to Recompute; the contours affect the net
// alone and go to RebuildNet, which leaves a running bootstrap be.
QWidget* AnalysisPanel::CreateControls() {
  auto* controls = new QWidget;
  auto* form = new QFormLayout(controls);
  form->setContentsMargins(0, 0, 0, 0);
  method_ = new QComboBox;
  method_->setObjectName("Method");
  // The enum value is kept as item data, which Request reads back, so the entries can be reordered
  // or renamed freely.
  method_->addItem("Best fit", static_cast<int>(InversionMethod::BestFit));
  method_->addItem("Linear (Michael)", static_cast<int>(InversionMethod::Linear));
  resamples_ = new QSpinBox;
  resamples_->setObjectName("Resamples");
  resamples_->setRange(0, 100000);
  resamples_->setValue(DefaultResamples);
  resamples_->setToolTip("Bootstrap resamples for the 95 % confidence; 0 for none");
  seed_ = new QSpinBox;
  seed_->setObjectName("Seed");
  // The upper end is the largest 32-bit int, the type a spin box holds; the lower end of 0 keeps
  // the cast to unsigned in Request harmless.
  seed_->setRange(0, 2147483647);
  seed_->setValue(1);
  contours_ = new QComboBox;
  contours_->setObjectName("Contours");
  for (const auto& [name, data] : ContourChoices) contours_->addItem(name, static_cast<int>(data));
  contours_->setCurrentIndex(3);  // P axes
  states_ = new QComboBox;
  states_->setObjectName("StressStates");
  // "Auto" carries 0 as its data, and the other entries carry their own number of states.
  states_->addItem("Auto", 0);
  for (int k = 1; k <= MostStates; ++k) states_->addItem(QString::number(k), k);
  states_->setToolTip("The number of stresses the faults are separated into, or Auto: chosen from 1 to 4");
  outlierLimit_ = new QDoubleSpinBox;
  outlierLimit_->setObjectName("OutlierLimit");
  outlierLimit_->setRange(1, 90);
  outlierLimit_->setDecimals(0);
  outlierLimit_->setValue(DefaultOutlierLimit);
  outlierLimit_->setSuffix("\u00B0");
  outlierLimit_->setToolTip("A fault whose misfit to every state reaches this angle belongs to none");
  auto* stateRow = new QHBoxLayout;
  stateRow->addWidget(states_, 1);
  stateRow->addWidget(new QLabel("outlier limit"));
  stateRow->addWidget(outlierLimit_, 1);
  auto* bootstrap = new QHBoxLayout;
  bootstrap->addWidget(resamples_, 1);
  bootstrap->addWidget(new QLabel("seed"));
  bootstrap->addWidget(seed_, 1);
  progress_ = new QProgressBar;
  progress_->setObjectName("BootstrapProgress");
  cancel_ = new QPushButton("Cancel");
  cancel_->setObjectName("CancelBootstrap");
  auto* running = new QHBoxLayout;
  running->addWidget(progress_, 1);
  running->addWidget(cancel_);
  progress_->hide();
  cancel_->hide();
  form->addRow("Method", method_);
  form->addRow("Bootstrap", bootstrap);
  form->addRow("Stress states", stateRow);
  form->addRow("Contours", contours_);
  form->addRow(running);

  connect(method_, &QComboBox::currentIndexChanged, this, &AnalysisPanel::Recompute);
  connect(resamples_, &QSpinBox::valueChanged, this, &AnalysisPanel::Recompute);
  connect(seed_, &QSpinBox::valueChanged, this, &AnalysisPanel::Recompute);
  connect(states_, &QComboBox::currentIndexChanged, this, &AnalysisPanel::Recompute);
  connect(outlierLimit_, &QDoubleSpinBox::valueChanged, this, &AnalysisPanel::Recompute);
  connect(contours_, &QComboBox::currentIndexChanged, this, &AnalysisPanel::RebuildNet);
  connect(cancel_, &QPushButton::clicked, this, &AnalysisPanel::CancelBootstrap);
  return controls;
}

QWidget* AnalysisPanel::CreateExports() {
  auto* exports = new QWidget;
  auto* row = new QHBoxLayout(exports);
  row->setContentsMargins(0, 0, 0, 0);
  const std::pair<const char*, void (AnalysisPanel::*)()> buttons[] = {
      {"Export Stereonet...", &AnalysisPanel::ExportNetClick},
      {"Export Mohr...", &AnalysisPanel::ExportMohrClick},
      {"Export Results...", &AnalysisPanel::ExportResultsClick},
  };
  for (const auto& [text, slot] : buttons) {
    auto* button = new QPushButton(text);
    row->addWidget(button);
    connect(button, &QPushButton::clicked, this, slot);
  }
  return exports;
}

// The figures count too: after a job has delivered its result, a view may still be rendering it.
bool AnalysisPanel::Busy() const {
  return job_.Busy() || netJob_.Busy() || net_->Rendering() || mohr_->Rendering();
}

// The mark is set first, so a hidden panel keeps it until showEvent; a visible one clears it at
// once in Recompute.
void AnalysisPanel::DocumentChanged() {
  stale_ = true;
  if (isVisible()) Recompute();
}

// The widget already counts as visible here, so Recompute gets past its own visibility test.
// Without the stale_ test, each return to the panel would repeat a finished analysis.
void AnalysisPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_) Recompute();
}

void AnalysisPanel::SetNetSettings(const StereonetSettings& settings) {
  if (settings.projection == settings_.projection && settings.showNet == settings_.showNet) return;
  settings_ = settings;
  RebuildNet();
}

// Gathers the controls into a plain value on the window's thread, because a job must not read
// widgets from its own.
StressRequest AnalysisPanel::Request() const {
  StressRequest request;
  request.method = static_cast<InversionMethod>(method_->currentData().toInt());
  request.resamples = resamples_->value();
  request.seed = static_cast<std::uint64_t>(seed_->value());
  request.states = StateRequest{states_->currentData().toInt(), outlierLimit_->value()};
  return request;
}

AnalysisNetOptions AnalysisPanel::NetOptions() const {
  AnalysisNetOptions options;
  options.settings = settings_;
  options.contours = {static_cast<ContourData>(contours_->currentData().toInt())};
  return options;
}

// Starts the first stage, an inversion without resamples, so that axes and figures appear before
// the slow bootstrap. The job captures the records pointer, fault count, request and options by
// value: a document loaded meanwhile cannot change what it is reading, and the result keeps the
// records it was computed from.
void AnalysisPanel::Recompute() {
  if (!isVisible()) return;  // the request is made again when the panel is shown
  stale_ = false;
  cancelled_ = false;
  progress_->hide();
  cancel_->hide();
  std::shared_ptr<const RecordTable> records = document_.SharedRecords();  // a load replaces it, never changes it
  const int faultCount = document_.FaultCount();
  const StressRequest request = Request();
  const AnalysisNetOptions options = NetOptions();
  job_.Start([this, records, faultCount, request, options](const std::atomic<bool>& cancelled) -> std::function<void()> {
    auto result = std::make_shared<Result>();
    result->records = records;
    result->faultCount = faultCount;
    StressRequest inversion = request;
    inversion.resamples = 0;  // the bootstrap follows once this is shown
    result->analysis = AnalyseStress(*records, faultCount, inversion);
    // An empty function means there is nothing to show; the figures of a superseded analysis are
    // not worth building.
    if (cancelled) return {};
    result->net = std::make_shared<AnalysisNet>(BuildAnalysisNet(result->analysis, *records, faultCount, options));
    result->mohr = std::make_shared<MohrFigure>(BuildMohrFigure(result->analysis));
    // This closure touches widgets, so it belongs on the window's thread. The bootstrap starts
    // after Show because it extends the result then on screen, and it is skipped when no solution
    // was found.
    return [this, result, request] {
      Show(result);
      if (request.resamples > 0 && result->analysis.solution) StartBootstrap(result);
    };
  });
}

// Runs the second stage on the same job_ as the inversion, which is how CancelBootstrap reaches
// it. The result on screen stays until this one replaces it.
void AnalysisPanel::StartBootstrap(std::shared_ptr<const Result> base) {
  const StressRequest request = Request();
  // With separated states the bar covers two rounds of resamples: 200 resamples give a maximum of
  // 400. This has to equal the total that AddBootstrap reports, since ShowProgress ignores any
  // other total.
  progress_->setRange(0, request.resamples * (base->analysis.states ? 2 : 1));
  progress_->setValue(0);
  progress_->show();
  cancel_->show();
  QPointer<AnalysisPanel> self(this);
  job_.Start([this, self, base, request](const std::atomic<bool>& cancelled) -> std::function<void()> {
    int shownPercent = -1;
    const auto progress = [&](int done, int total) {
      const int percent = done * 100 / total;
      // Posts an event only when the whole percentage changes. Of 400 steps, 4 to 7 all give 1, so
      // just the first of them is sent and the window's queue is not flooded.
      if (percent == shownPercent) return;
      shownPercent = percent;
      QMetaObject::invokeMethod(
          self, [self, done, total] { if (self) self->ShowProgress(done, total); }, Qt::QueuedConnection);
    };
    // The copy shares the records and the Mohr figure with the base and gets its own analysis,
    // since the base may still be on screen.
    auto result = std::make_shared<Result>(*base);
    // The inversion was run with resamples set to 0; this restores the full request, so the result
    // records the resamples and seed behind its confidence.
    result->analysis.request = request;
    AddBootstrap(result->analysis, SlipsOf(base->analysis.faults), 0, &cancelled, progress);
    if (cancelled || !result->analysis.confidence) return {};
    // Uses the options of the base's net, not the current controls, which cannot be read from
    // here. If the contours changed meanwhile, Show notices the difference and calls RebuildNet.
    result->net = std::make_shared<AnalysisNet>(
        BuildAnalysisNet(result->analysis, *result->records, result->faultCount, base->net->options));
    return [this, result] { Show(result); };
  });
}

// Reports are queued, so one may arrive after its run has ended. It is dropped if the bar is
// hidden or its total differs, as when a run of 200 is followed by one of 400.
void AnalysisPanel::ShowProgress(int done, int total) {
  if (progress_->isVisible() && progress_->maximum() == total) progress_->setValue(done);
}

void AnalysisPanel::ShowSummary() {
  if (!shown_) return;
  const StressAnalysis& analysis = shown_->analysis;
  // Entry 0 is "All faults", so entry 1 is state 0. "All faults" gives -1 and an empty box -2, and
  // both fall through to the overall summary.
  const int state = stateView_->currentIndex() - 1;
  std::string text = state >= 0 && analysis.states && state < static_cast<int>(analysis.states->states.size())
                         ? StateDetail(analysis, static_cast<std::size_t>(state))
                         : StressSummary(analysis, 0);
  if (cancelled_) text += "\nBootstrap cancelled.";
  summary_->setText(QString::fromStdString(text));
  // Every record left out, in a list of its own.
  leftOut_->setPlainText(QString::fromStdString(LeftOutList(analysis)));
  leftOut_->setVisible(!analysis.faults.leftOut.empty());
}

// cancelled_ has to be set before ShowSummary, which adds the notice from it. It stays set until
// the next Recompute, so the notice survives a change of the state shown.
void AnalysisPanel::CancelBootstrap() {
  job_.Cancel();
  cancelled_ = true;
  progress_->hide();
  cancel_->hide();
  ShowSummary();
}

// Recomputes the net from the analysis already shown, without a new inversion. Before the first
// analysis there is nothing to rebuild, and Show compares the options once one arrives.
void AnalysisPanel::RebuildNet() {
  if (!shown_) return;
  const std::shared_ptr<const Result> base = shown_;
  const AnalysisNetOptions options = NetOptions();
  netJob_.Start([this, base, options](const std::atomic<bool>&) -> std::function<void()> {
    auto net = std::make_shared<const AnalysisNet>(
        BuildAnalysisNet(base->analysis, *base->records, base->faultCount, options));
    return [this, base, net] {
      if (shown_ != base) return;  // a newer analysis is shown; Show builds its net as needed
      // shown_ points to a const Result that a running bootstrap may also hold, so the new net
      // goes into a copy.
      auto result = std::make_shared<Result>(*base);
      result->net = net;
      shown_ = result;
      ShowFigures();
      emit Shown();
    };
  });
}

// Puts a result on screen, for the inversion and again for the bootstrap. shown_ is replaced
// first, because the calls below read it.
void AnalysisPanel::Show(std::shared_ptr<const Result> result) {
  shown_ = std::move(result);
  const StressAnalysis& analysis = shown_->analysis;
  // A result without confidence leaves the bar alone, as its bootstrap may be about to start.
  if (analysis.confidence) progress_->hide(), cancel_->hide();
  model_->SetAnalysis(analysis, *shown_->records);
  const int chosen = stateView_->currentIndex();
  // Clearing and refilling the box would otherwise call ShowSummary at each change of index; it is
  // called once below instead.
  stateView_->blockSignals(true);
  stateView_->clear();
  stateView_->addItem("All faults");
  if (analysis.states)
    for (std::size_t k = 0; k < analysis.states->states.size(); ++k) {
      QPixmap swatch(12, 12);
      swatch.fill(QColor::fromRgb(static_cast<QRgb>(StateColour(static_cast<int>(k)))));
      stateView_->addItem(QIcon(swatch), QString("State %1").arg(k + 1));
    }
  // Keeps the user's choice if it still exists. With entry 3 chosen and two states found, the box
  // holds 3 entries, 3 < 3 fails, and it returns to "All faults".
  stateView_->setCurrentIndex(chosen > 0 && chosen < stateView_->count() ? chosen : 0);
  stateView_->setVisible(stateView_->count() > 1);
  stateView_->blockSignals(false);
  ShowSummary();
  ShowFigures();
  // Contours or settings chosen while it was computed.
  if (!SameNetOptions(shown_->net->options, NetOptions())) RebuildNet();
  emit Shown();
}

// Captures the net pointer and a copy of the highlights, not the panel, so a view can go on
// drawing after shown_ or highlighted_ has changed. Callers check shown_ first, as it is
// dereferenced here.
DrawingFunction AnalysisPanel::NetDrawing() const {
  return [net = shown_->net, highlighted = highlighted_](StereonetCanvas& canvas, double width, double height) {
    DrawAnalysisNet(*net, highlighted, width, height, canvas);
  };
}

DrawingFunction AnalysisPanel::MohrDrawing() const {
  return [mohr = shown_->mohr, highlighted = highlighted_](StereonetCanvas& canvas, double width, double height) {
    // The frame is fitted to the size passed in, so one function serves both the screen and the
    // export.
    DrawMohr(*mohr, highlighted, MohrFrame::Fit(*mohr, width, height), canvas);
  };
}

void AnalysisPanel::ShowFigures() {
  if (!shown_) return;
  net_->SetFigure(NetDrawing());
  mohr_->SetFigure(MohrDrawing());
}

// Redraws the figures with any number of records highlighted, but the table follows just a single
// one that it lists; several, none or an unlisted record clear its selection.
void AnalysisPanel::SetHighlighted(std::set<int> recordNumbers) {
  if (recordNumbers == highlighted_) return;
  highlighted_ = std::move(recordNumbers);
  ShowFigures();
  const int row = highlighted_.size() == 1 ? model_->RowOf(*highlighted_.begin()) : -1;
  // selectRow fires currentRowChanged before it returns. The flag makes TableRowChosen ignore
  // that, or the grid's own selection would come back to it as a new choice.
  followingGrid_ = true;
  if (row >= 0) {
    table_->selectRow(row);
    table_->scrollTo(model_->index(row, 0));
  } else {
    table_->clearSelection();
  }
  followingGrid_ = false;
}

void AnalysisPanel::NetClicked(QPointF position) {
  if (!shown_) return;
  const StereonetFrame frame = AnalysisNetFrame(*shown_->net, net_->width(), net_->height());
  // Dividing by the radius turns the pixel distance into the net's own units: with a radius of 300
  // pixels, 6 becomes 0.02.
  const auto record = shown_->net->RecordNear(frame.ToPicture({position.x(), position.y()}), PickDistance / frame.radius);
  if (record) emit RecordChosen(*record);
}

void AnalysisPanel::MohrClicked(QPointF position) {
  if (!shown_) return;
  // The same fit as in MohrDrawing, so the click is read in the layout on screen; dividing by the
  // scale then turns pixels into the diagram's units.
  const MohrFrame frame = MohrFrame::Fit(*shown_->mohr, mohr_->width(), mohr_->height());
  const PixelPoint at{position.x(), position.y()};
  const auto record = shown_->mohr->RecordNear(frame.NormalAt(at), frame.ShearAt(at), PickDistance / frame.scale);
  if (record) emit RecordChosen(*record);
}

void AnalysisPanel::TableRowChosen() {
  const int row = table_->currentIndex().row();
  if (!followingGrid_ && row >= 0) emit RecordChosen(model_->RecordAt(row));
}

// Returns quietly if the user chooses no file. A failure reported through `error` is shown here,
// while one thrown is named by the Activity, which must be a named local: a temporary would end
// before the writing begins.
void AnalysisPanel::ExportFigure(const DrawingFunction& draw, QSize size, std::string_view figure) {
  const std::optional<QString> chosen = dialogs_.ChooseFileToExport();
  if (!chosen) return;
  const Activity writing = Activity::Writing(*chosen);
  std::string error;
  if (!ExportDrawing(BytesFromPath(*chosen), size, draw, figure, error)) {
    dialogs_.ShowError(CannotWriteMessage(BytesFromPath(*chosen), error));
    return;
  }
  dialogs_.ShowMessage("Wrote the " + QString::fromUtf8(figure.data(), static_cast<qsizetype>(figure.size())) + " to " +
                       *chosen + ".");
}

void AnalysisPanel::ExportNetClick() {
  if (shown_) ExportFigure(NetDrawing(), ExportedStereonetSize, "stereonet");
}

void AnalysisPanel::ExportMohrClick() {
  if (shown_) ExportFigure(MohrDrawing(), QSize(MohrExportWidth, MohrExportHeight), "Mohr diagram");
}

// Writes the analysis on screen, not one for the current controls; while a bootstrap runs, that is
// the inversion without its confidence.
void AnalysisPanel::ExportResultsClick() {
  if (!shown_) return;
  const std::optional<QString> chosen = dialogs_.ChooseFileToExportResults();
  if (!chosen) return;
  const Activity writing = Activity::Writing(*chosen);
  const std::string path = BytesFromPath(*chosen);
  std::string error;
  if (!WriteFileAtomically(path, StressReportFor(path, shown_->analysis), error)) {
    dialogs_.ShowError(CannotWriteMessage(path, error));
    return;
  }
  dialogs_.ShowMessage("Wrote the results to " + *chosen + ".");
}

}  // namespace kelvane
