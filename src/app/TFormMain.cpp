#include "app/TFormMain.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/AnalysisPanel.h"
#include "app/ByteText.h"
#include "app/GridModel.h"
#include "app/HeaderPanel.h"
#include "app/Icons.h"
#include "app/QtUserDialogs.h"
#include "app/ResultGridView.h"
#include "app/StatusPanels.h"
#include "app/StereonetView.h"
#include "app/TFormAbout.h"
#include "export/ExportFormats.h"
#include "files/AtomicFile.h"
#include "files/FileReading.h"
#include "presentation/OutputFormats.h"
#include "stereonet/raster/StereonetRaster.h"

namespace kelvane {

namespace {
const QString PluralFilesMessage =
    QStringLiteral("Plural files were dropped.\r\nThis application accept only one file at a time.");

// The user's regional decimal separator when it is one usable ASCII character, else '.'.
char RegionalDecimalSeparator() {
  const QString separator = QLocale::system().decimalPoint();
  const char16_t c = separator.size() == 1 ? separator.at(0).unicode() : u'.';
  return c < 0x80 && IsUsableDecimalSeparator(static_cast<char>(c)) ? static_cast<char>(c) : '.';
}

QAction* RadioItem(QActionGroup* group, const char* name, const QString& text, bool checked) {
  auto* action = new QAction(text, group);
  action->setObjectName(name);
  action->setCheckable(true);
  action->setChecked(checked);
  return action;
}
}  // namespace

TFormMain::TFormMain(std::unique_ptr<UserDialogs> dialogs)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtUserDialogs>(this)),
      model_(new GridModel(document_.Grid(), this)) {
  setObjectName("FormMain");
  setWindowTitle(" Kelvane");
  setWindowIcon(IconOf(Picture::Program));
  setAcceptDrops(true);
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateCentralArea();
  CreateStatusBar();
  FormAbout = new TFormAbout(this);
  resize(566, 394);
  move(211, 112);
  StringGrid1->FitColumns(frameGeometry().width());
}

// The views read the document's grid, so they go before it does.
TFormMain::~TFormMain() { delete centralWidget(); }

void TFormMain::CreateActions() {
  Open1 = new QAction(IconOf(Picture::Open), " &Open", this);
  Open1->setShortcut(QKeySequence::Open);
  connect(Open1, &QAction::triggered, this, &TFormMain::Open1Click);
  Save1 = new QAction(IconOf(Picture::Save), " &Save", this);
  Save1->setShortcut(QKeySequence::Save);
  connect(Save1, &QAction::triggered, this, &TFormMain::Save1Click);
  Exit1 = new QAction(IconOf(Picture::Exit), "E&xit", this);
  Exit1->setShortcut(QKeySequence::Quit);
  connect(Exit1, &QAction::triggered, this, &TFormMain::Exit1Click);

  auto* precision = new QActionGroup(this);
  Integer1 = RadioItem(precision, "Integer1", "&Integer", false);
  Float1 = RadioItem(precision, "Float1", "&Float", true);
  auto* convention = new QActionGroup(this);
  OptionDD = RadioItem(convention, "OptionDD", "&Dip Direction", true);
  OptionRHR = RadioItem(convention, "OptionRHR", "&Right-Hand Rule", false);
  OptionLHR = RadioItem(convention, "OptionLHR", "&Left-Hand Rule", false);
  OptionDD->setIcon(IconOf(Picture::DipDirection));
  OptionRHR->setIcon(IconOf(Picture::RightHandRule));
  OptionLHR->setIcon(IconOf(Picture::LeftHandRule));
  // The exports' strike has the dip on its right (dip direction - 90); these say what the grid shows.
  OptionDD->setStatusTip("Show the dip direction of each plane");
  OptionRHR->setStatusTip("Show dip direction + 90 (the exports' strike is dip direction - 90)");
  OptionLHR->setStatusTip("Show dip direction - 90, the strike with the dip on its right, as the exports write it");
  for (QAction* option : {Integer1, Float1, OptionDD, OptionRHR, OptionLHR})
    connect(option, &QAction::triggered, this, &TFormMain::OptionClick);

  OptionAbout = new QAction("&About", this);
  connect(OptionAbout, &QAction::triggered, this, &TFormMain::OptionAboutClick);

  ExportData1 = new QAction("Export &Data...", this);
  ExportData1->setStatusTip("Write the records for another program: CSV, Excel, TectonicsFP, SG2PS, SATSI, "
                            "Michael's inversion or strike, dip, rake");
  connect(ExportData1, &QAction::triggered, this, &TFormMain::ExportData1Click);
  ExportStereonet1 = new QAction("Export Stereonet...", this);
  connect(ExportStereonet1, &QAction::triggered, this, &TFormMain::ExportStereonet1Click);
  ViewStereonet1 = new QAction(IconOf(Picture::Stereonet), "&Stereonet", this);
  ViewStereonet1->setCheckable(true);
  ViewAnalysis1 = new QAction("&Analysis", this);
  ViewAnalysis1->setCheckable(true);
  auto* projection = new QActionGroup(this);
  EqualArea1 = RadioItem(projection, "EqualArea1", "Equal-&Area (Schmidt)", true);
  EqualAngle1 = RadioItem(projection, "EqualAngle1", "Equal-An&gle (Wulff)", false);
  Net1 = new QAction("10° &Net", this);
  Net1->setCheckable(true);
  Net1->setChecked(true);
  // The picture's settings apply at once; what it shows of the records follows the next load.
  connect(Net1, &QAction::toggled, this, &TFormMain::StereonetSettingsClick);
  connect(projection, &QActionGroup::triggered, this, &TFormMain::StereonetSettingsClick);

  for (auto [action, name] : {std::pair{Open1, "Open1"}, {Save1, "Save1"}, {Exit1, "Exit1"}, {OptionAbout, "OptionAbout"},
                              {ExportData1, "ExportData1"}, {ExportStereonet1, "ExportStereonet1"},
                              {ViewStereonet1, "ViewStereonet1"}, {ViewAnalysis1, "ViewAnalysis1"}, {Net1, "Net1"}})
    action->setObjectName(name);
}

void TFormMain::CreateMenus() {
  QMenu* File1 = menuBar()->addMenu("&File");
  File1->addAction(Open1);
  File1->addAction(Save1);
  File1->addAction(ExportData1);
  File1->addAction(ExportStereonet1);
  File1->addSeparator();
  File1->addAction(Exit1);

  QMenu* Edit1 = menuBar()->addMenu("&Edit");
  Edit1->menuAction()->setEnabled(false);

  QMenu* View1 = menuBar()->addMenu("&View");
  View1->addAction(ViewStereonet1);
  View1->addAction(ViewAnalysis1);
  View1->addSeparator();
  View1->addActions({EqualArea1, EqualAngle1});
  View1->addSeparator();
  View1->addAction(Net1);

  QMenu* OptionDigit = menuBar()->addMenu("&Option");
  QMenu* OptionPrec = OptionDigit->addMenu("Integer &or Float");
  OptionPrec->addActions({Integer1, Float1});
  QMenu* OptionFO = OptionDigit->addMenu("&Fault Orientation");
  OptionFO->addActions({OptionDD, OptionRHR, OptionLHR});

  QMenu* Help2 = menuBar()->addMenu("&Help");
  Help2->addAction(OptionAbout);
}

void TFormMain::CreateToolBar() {
  ToolBar1 = addToolBar("ToolBar1");
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setIconSize({16, 16});
  ToolBar1->setFixedHeight(29);
  ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  ToolBar1->addAction(Open1);
  ToolBar1->addAction(Save1);
  ToolBar1->addAction(ViewStereonet1);
}

void TFormMain::CreateCentralArea() {
  auto* client = new QWidget(this);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  Panel_base = new HeaderPanel(client);
  column->addWidget(Panel_base);

  centralArea_ = new QSplitter(Qt::Horizontal, client);
  centralArea_->setObjectName("CentralArea");
  centralArea_->setChildrenCollapsible(false);
  StringGrid1 = new ResultGridView(centralArea_);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setModel(model_);
  centralArea_->addWidget(StringGrid1);
  stereonet_ = new StereonetView(document_, centralArea_);
  stereonet_->hide();
  centralArea_->addWidget(stereonet_);
  analysis_ = new AnalysisPanel(document_, *dialogs_, centralArea_);
  analysis_->hide();
  centralArea_->addWidget(analysis_);
  centralArea_->setStretchFactor(0, 1);
  column->addWidget(centralArea_, 1);
  setCentralWidget(client);

  connect(ViewStereonet1, &QAction::toggled, stereonet_, &QWidget::setVisible);
  connect(StringGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TFormMain::GridSelectionChanged);
  // A reset clears the selection without telling.
  connect(model_, &QAbstractItemModel::modelReset, this, &TFormMain::GridSelectionChanged);
  connect(stereonet_, &StereonetView::RecordClicked, this, &TFormMain::SelectRecord);
  connect(this, &TFormMain::DocumentChanged, stereonet_, &StereonetView::DocumentChanged);
  connect(ViewAnalysis1, &QAction::toggled, analysis_, &QWidget::setVisible);
  connect(analysis_, &AnalysisPanel::RecordChosen, this, &TFormMain::SelectRecord);
  connect(this, &TFormMain::DocumentChanged, analysis_, &AnalysisPanel::DocumentChanged);
}

void TFormMain::CreateStatusBar() {
  auto* StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setFixedHeight(19);
  StatusBar1->setContentsMargins(0, 0, 0, 0);
  status_ = new StatusPanels(StatusBar1);
  StatusBar1->addWidget(status_, 1);
  status_->SetPanelText(1, TextFromBytes(document_.FaultCountText()));
  setStatusBar(StatusBar1);
}

Options TFormMain::CurrentOptions() const {
  Options options;
  if (Integer1->isChecked()) options.precision = Precision::Integer;
  if (Float1->isChecked()) options.precision = Precision::Float;
  if (OptionRHR->isChecked()) options.convention = OrientationConvention::RightHandRule;
  if (OptionLHR->isChecked()) options.convention = OrientationConvention::LeftHandRule;
  options.projectStriae = Panel_base->ProjectionCheckBox()->isChecked();
  options.decimalSeparator = RegionalDecimalSeparator();
  return options;
}

void TFormMain::LoadFile(const QString& path) { LoadFile(BytesFromPath(path)); }

void TFormMain::LoadFile(const std::string& path) {
  const Options options = CurrentOptions();
  LoadOutcome outcome;
  model_->Reset([&] {
    outcome = document_.Load(path, options, [this](int position) { status_->ShowProgress(position); });
  });
  const QString name = TextFromBytes(document_.LoadedFileName());
  const QString count = TextFromBytes(document_.FaultCountText());
  // A refused load leaves the document as it was, unless memory ran short
  // part way and it went back to its start-up state: then the window follows.
  const bool changed = outcome.Loaded() || status_->PanelText(0) != name || status_->PanelText(1) != count;
  if (changed) {
    status_->SetPanelText(0, name);
    status_->SetPanelText(1, count);
  }
  if (!outcome.Loaded()) dialogs_->ShowMessage(TextFromBytes(outcome.message));
  if (changed) emit DocumentChanged();
}

void TFormMain::Save1Click() {
  const std::optional<QString> chosen = dialogs_->ChooseFileToSave();
  if (!chosen) return;
  const std::string path = BytesFromPath(*chosen);
  std::string error;
  if (!WriteFileAtomically(path, FormatGrid(document_.Grid(), FormatForFileName(path)), error))
    dialogs_->ShowError(TextFromBytes(error));
}

void TFormMain::ExportStereonet1Click() {
  const std::optional<QString> chosen = dialogs_->ChooseFileToExport();
  if (!chosen) return;
  std::string error;
  if (!ExportStereonet(BytesFromPath(*chosen), stereonet_->Picture(), ExportedStereonetSize, error))
    dialogs_->ShowError(TextFromBytes(error));
}

void TFormMain::ExportData1Click() {
  const std::optional<QString> chosen = dialogs_->ChooseFileToExportData();
  if (!chosen) return;
  const std::string path = BytesFromPath(*chosen);
  const ExportFormat* format = ExportFormatForFileName(path);
  if (!format) {
    dialogs_->ShowError("Choose a name ending in the extension of an export format: " + *chosen);
    return;
  }
  std::string error;
  const auto file = ExportDocument(*format, document_, BaseNameOf(document_.LoadedFileName()), error);
  if (!file || !WriteFileAtomically(path, file->bytes, error)) {
    dialogs_->ShowError(TextFromBytes(error));
    return;
  }
  dialogs_->ShowMessage(TextFromBytes(ExportReport(file->counts, FileNameOf(path))));
}

void TFormMain::StereonetSettingsClick() {
  const ProjectionKind projection = EqualAngle1->isChecked() ? ProjectionKind::EqualAngle : ProjectionKind::EqualArea;
  stereonet_->SetSettings({projection, Net1->isChecked()});
  analysis_->SetNetSettings({projection, Net1->isChecked()});
}

void TFormMain::GridSelectionChanged() {
  const std::set<int> selected = SelectedRecords(StringGrid1->selectionModel()->selection(), document_.FaultCount());
  stereonet_->SetHighlighted(selected);
  analysis_->SetHighlighted(selected);
}

void TFormMain::SelectRecord(int recordNumber) {
  const QModelIndex first = model_->index(recordNumber - 1, 0);
  StringGrid1->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  StringGrid1->selectionModel()->select(QItemSelection(first, model_->index(recordNumber - 1, model_->columnCount() - 1)),
                                        QItemSelectionModel::ClearAndSelect);
  StringGrid1->scrollTo(first);
}

void TFormMain::Open1Click() {
  status_->ShowProgress(0);
  if (const std::optional<QString> chosen = dialogs_->ChooseFileToOpen()) LoadFile(*chosen);
}

void TFormMain::Exit1Click() { QApplication::quit(); }

void TFormMain::OptionAboutClick() {
  if (!FormAbout->isVisible()) FormAbout->show();
}

void TFormMain::OptionClick() {
  const Options options = CurrentOptions();
  model_->Reset([&] { document_.Redisplay(options); });
}

// FormResize: the Remark column follows the window's outer width.
void TFormMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  StringGrid1->FitColumns(frameGeometry().width());
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// The drop is finished at once; the load runs right after it, so the
// desktop's drag does not wait on a load or a message box.
void TFormMain::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  event->acceptProposedAction();
  QMetaObject::invokeMethod(this, [this, urls] { FilesDropped(urls); }, Qt::QueuedConnection);
}

void TFormMain::FilesDropped(const QList<QUrl>& urls) {
  if (urls.size() > 1) {
    dialogs_->ShowMessage(PluralFilesMessage);
    return;
  }
  const QUrl& url = urls.constFirst();
  if (!url.isLocalFile()) {
    dialogs_->ShowMessage(QStringLiteral("Cannot open the file %1: not a local file").arg(url.toDisplayString()));
    return;
  }
  LoadFile(url.toLocalFile());
}

}  // namespace kelvane
