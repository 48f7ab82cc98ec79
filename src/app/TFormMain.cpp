#include "app/TFormMain.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QStandardPaths>
#include <QTableView>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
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
#include "app/LiveConversion.h"
#include "app/ProblemsDock.h"
#include "app/QtUserDialogs.h"
#include "app/SourceEditor.h"
#include "app/ResultGridView.h"
#include "app/StatusPanels.h"
#include "app/StereonetView.h"
#include "app/TFormAbout.h"
#include "export/ExportFormats.h"
#include "files/AtomicFile.h"
#include "files/SameFile.h"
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

// Where unsaved edits outlive a crash unless the caller names another folder.
QString DefaultRecoveryFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/kelvane/recovery";
}

TFormMain::TFormMain(std::unique_ptr<UserDialogs> dialogs, const QString& recoveryFolder)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtUserDialogs>(this)),
      model_(new GridModel(document_, this)),
      book_(recoveryFolder.isEmpty() ? DefaultRecoveryFolder() : recoveryFolder) {
  setObjectName("FormMain");
  setWindowTitle(" Kelvane");
  setWindowIcon(IconOf(Picture::Program));
  setAcceptDrops(true);
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateCentralArea();
  CreateFieldBookViews();
  CreateStatusBar();
  FormAbout = new TFormAbout(this);
  UpdateEditMenu();
  resize(566, 394);
  move(211, 112);
  StringGrid1->FitColumns(frameGeometry().width());
}

// The views read the document's grid, so they go before it does. Nothing
// may call back into the window while its parts go: focus moves and docks
// hide as widgets are destroyed.
TFormMain::~TFormMain() {
  for (QObject* sender : std::initializer_list<QObject*>{qApp, source_, source_->document(), StringGrid1->selectionModel(),
                                                         problemsDock_, live_, model_})
    sender->disconnect(this);
  delete centralWidget();
}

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

  exportDataAction_ = new QAction("Export &Data...", this);
  exportDataAction_->setStatusTip("Write the records for another program: CSV, Excel, TectonicsFP, SG2PS, SATSI, "
                            "Michael's inversion or strike, dip, rake");
  connect(exportDataAction_, &QAction::triggered, this, &TFormMain::ExportDataClick);
  exportStereonetAction_ = new QAction("Export Stereonet...", this);
  connect(exportStereonetAction_, &QAction::triggered, this, &TFormMain::ExportStereonetClick);
  viewStereonetAction_ = new QAction(IconOf(Picture::Stereonet), "&Stereonet", this);
  viewStereonetAction_->setCheckable(true);
  viewAnalysisAction_ = new QAction("&Analysis", this);
  viewAnalysisAction_->setCheckable(true);
  auto* projection = new QActionGroup(this);
  equalAreaAction_ = RadioItem(projection, "EqualArea", "Equal-&Area (Schmidt)", true);
  equalAngleAction_ = RadioItem(projection, "EqualAngle", "Equal-An&gle (Wulff)", false);
  netAction_ = new QAction("10° &Net", this);
  netAction_->setCheckable(true);
  netAction_->setChecked(true);
  // The picture's settings apply at once; what it shows of the records follows the next load.
  connect(netAction_, &QAction::toggled, this, &TFormMain::StereonetSettingsClick);
  connect(projection, &QActionGroup::triggered, this, &TFormMain::StereonetSettingsClick);

  newAction_ = new QAction("&New", this);
  newAction_->setShortcut(QKeySequence::New);
  connect(newAction_, &QAction::triggered, this, &TFormMain::NewClick);
  saveFieldBookAction_ = new QAction("Save Field &Book", this);
  saveFieldBookAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  connect(saveFieldBookAction_, &QAction::triggered, this, &TFormMain::SaveFieldBook);
  saveFieldBookAsAction_ = new QAction("Save Field Book &As...", this);
  connect(saveFieldBookAsAction_, &QAction::triggered, this, &TFormMain::SaveFieldBookAs);
  reloadAction_ = new QAction("&Reload", this);
  reloadAction_->setShortcut(QKeySequence(Qt::Key_F5));
  connect(reloadAction_, &QAction::triggered, this, &TFormMain::ReloadClick);
  viewSourceAction_ = new QAction("S&ource", this);
  viewSourceAction_->setCheckable(true);
  connect(viewSourceAction_, &QAction::toggled, this, &TFormMain::ShowSource);
  viewProblemsAction_ = new QAction("&Problems", this);
  viewProblemsAction_->setCheckable(true);
  misfitLimitAction_ = new QAction("&Misfit Limit...", this);
  connect(misfitLimitAction_, &QAction::triggered, this, &TFormMain::MisfitLimitClick);

  auto editAction = [this](const QString& text, QKeySequence::StandardKey key, const char* name) {
    auto* action = new QAction(text, this);
    action->setShortcut(key);
    action->setObjectName(name);
    return action;
  };
  undoAction_ = editAction("&Undo", QKeySequence::Undo, "Undo");
  redoAction_ = editAction("&Redo", QKeySequence::Redo, "Redo");
  cutAction_ = editAction("Cu&t", QKeySequence::Cut, "Cut");
  copyAction_ = editAction("&Copy", QKeySequence::Copy, "Copy");
  pasteAction_ = editAction("&Paste", QKeySequence::Paste, "Paste");
  selectAllAction_ = editAction("Select &All", QKeySequence::SelectAll, "SelectAll");
  findAction_ = editAction("&Find...", QKeySequence::Find, "Find");
  connect(copyAction_, &QAction::triggered, this, &TFormMain::CopyClick);
  connect(findAction_, &QAction::triggered, this, &TFormMain::FindClick);

  for (auto [action, name] :
       {std::pair{Open1, "Open1"}, {newAction_, "New"}, {saveFieldBookAction_, "SaveFieldBook"},
        {saveFieldBookAsAction_, "SaveFieldBookAs"}, {reloadAction_, "Reload"}, {viewSourceAction_, "ViewSource"},
        {viewProblemsAction_, "ViewProblems"}, {misfitLimitAction_, "MisfitLimit"}, {viewAnalysisAction_, "ViewAnalysis"},
        {Save1, "Save1"}, {Exit1, "Exit1"}, {OptionAbout, "OptionAbout"}, {exportDataAction_, "ExportData"},
        {exportStereonetAction_, "ExportStereonet"}, {viewStereonetAction_, "ViewStereonet"}, {netAction_, "Net"}})
    action->setObjectName(name);
}

void TFormMain::CreateMenus() {
  QMenu* File1 = menuBar()->addMenu("&File");
  File1->addAction(newAction_);
  File1->addAction(Open1);
  File1->addAction(Save1);
  File1->addAction(exportDataAction_);
  File1->addAction(exportStereonetAction_);
  File1->addSeparator();
  File1->addActions({saveFieldBookAction_, saveFieldBookAsAction_, reloadAction_});
  File1->addSeparator();
  File1->addAction(Exit1);

  Edit1 = menuBar()->addMenu("&Edit");
  Edit1->addActions({undoAction_, redoAction_});
  Edit1->addSeparator();
  Edit1->addActions({cutAction_, copyAction_, pasteAction_, selectAllAction_});
  Edit1->addSeparator();
  Edit1->addAction(findAction_);

  QMenu* view = menuBar()->addMenu("&View");
  view->addAction(viewStereonetAction_);
  view->addAction(viewAnalysisAction_);
  view->addActions({viewSourceAction_, viewProblemsAction_});
  view->addSeparator();
  view->addActions({equalAreaAction_, equalAngleAction_});
  view->addSeparator();
  view->addAction(netAction_);

  QMenu* OptionDigit = menuBar()->addMenu("&Option");
  QMenu* OptionPrec = OptionDigit->addMenu("Integer &or Float");
  OptionPrec->addActions({Integer1, Float1});
  QMenu* OptionFO = OptionDigit->addMenu("&Fault Orientation");
  OptionFO->addActions({OptionDD, OptionRHR, OptionLHR});
  OptionDigit->addAction(misfitLimitAction_);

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
  ToolBar1->addAction(viewStereonetAction_);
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

  connect(viewStereonetAction_, &QAction::toggled, stereonet_, &QWidget::setVisible);
  connect(StringGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TFormMain::GridSelectionChanged);
  // A reset clears the selection without telling.
  connect(model_, &QAbstractItemModel::modelReset, this, &TFormMain::GridSelectionChanged);
  connect(stereonet_, &StereonetView::RecordClicked, this, &TFormMain::SelectRecord);
  connect(this, &TFormMain::DocumentChanged, stereonet_, &StereonetView::DocumentChanged);
  connect(viewAnalysisAction_, &QAction::toggled, analysis_, &QWidget::setVisible);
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
  problemCounts_ = new QLabel(StatusBar1);
  problemCounts_->setObjectName("ProblemCounts");
  StatusBar1->addPermanentWidget(problemCounts_);
  setStatusBar(StatusBar1);
}

void TFormMain::CreateFieldBookViews() {
  sourcePane_ = new QWidget(centralArea_);
  sourcePane_->setObjectName("SourcePane");
  auto* column = new QVBoxLayout(sourcePane_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  sourceReason_ = new QLabel(sourcePane_);
  sourceReason_->setWordWrap(true);
  sourceReason_->hide();
  column->addWidget(sourceReason_);
  source_ = new SourceEditor(document_.Problems(), sourcePane_);
  column->addWidget(source_, 1);
  centralArea_->addWidget(sourcePane_);
  sourcePane_->hide();

  problemsDock_ = new ProblemsDock(document_.Problems(), this);
  addDockWidget(Qt::BottomDockWidgetArea, problemsDock_);
  problemsDock_->hide();
  connect(viewProblemsAction_, &QAction::toggled, problemsDock_, &QWidget::setVisible);
  connect(problemsDock_, &QDockWidget::visibilityChanged, this, [this](bool) {
    viewProblemsAction_->setChecked(!problemsDock_->isHidden());  // closed by its own button, or not
  });
  connect(problemsDock_, &ProblemsDock::ProblemChosen, this, &TFormMain::ShowProblem);

  live_ = new LiveConversion(
      [this] {
        const QString text = source_->Text();
        ConversionRequest request{book_.LoadBytesFor(text), BytesFromPath(book_.Name()), CurrentOptions(), {}};
        // The recovery copy is written on the worker, so typing never waits on a disk.
        request.alongside = book_.RecoveryWriter(text);
        return request;
      },
      this);
  connect(live_, &LiveConversion::Converted, this, &TFormMain::ApplyConversion);
  connect(source_, &QPlainTextEdit::textChanged, this, [this] {
    if (!source_->isReadOnly()) live_->EditMade();
  });
  connect(source_->document(), &QTextDocument::modificationChanged, this, &TFormMain::UpdateTitle);
  for (auto signal : {&QPlainTextEdit::undoAvailable, &QPlainTextEdit::redoAvailable, &QPlainTextEdit::copyAvailable})
    connect(source_, signal, this, &TFormMain::UpdateEditMenu);
  connect(qApp, &QApplication::focusChanged, this, &TFormMain::UpdateEditMenu);
  connect(StringGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TFormMain::UpdateEditMenu);
  connect(undoAction_, &QAction::triggered, source_, &QPlainTextEdit::undo);
  connect(redoAction_, &QAction::triggered, source_, &QPlainTextEdit::redo);
  connect(cutAction_, &QAction::triggered, source_, &QPlainTextEdit::cut);
  connect(pasteAction_, &QAction::triggered, source_, &QPlainTextEdit::paste);
  connect(selectAllAction_, &QAction::triggered, this, [this] {
    if (source_->hasFocus()) {
      source_->selectAll();
    } else {
      StringGrid1->selectAll();
    }
  });
}

Options TFormMain::CurrentOptions() const {
  Options options;
  if (Integer1->isChecked()) options.precision = Precision::Integer;
  if (Float1->isChecked()) options.precision = Precision::Float;
  if (OptionRHR->isChecked()) options.convention = OrientationConvention::RightHandRule;
  if (OptionLHR->isChecked()) options.convention = OrientationConvention::LeftHandRule;
  options.projectStriae = Panel_base->ProjectionCheckBox()->isChecked();
  options.decimalSeparator = RegionalDecimalSeparator();
  options.misfitLimit = static_cast<float>(misfitLimit_);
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
  if (!outcome.Loaded()) {
    dialogs_->ShowMessage(TextFromBytes(outcome.message));
    if (changed) ShowDocument();
    return;
  }
  live_->Cancel();
  book_.Opened(QFile::decodeName(QByteArray::fromStdString(path)), document_.LoadedText(),
               document_.LoadedTextEndsAtNul());
  sourceStale_ = true;
  if (viewSourceAction_->isChecked()) FillSource();
  UpdateTitle();
  ShowDocument();
  if (document_.Problems().Count(Severity::Error) > 0) ShowProblemsView();
}

void TFormMain::ShowProblemsView() {
  viewProblemsAction_->setChecked(true);
  problemsDock_->show();
  problemsDock_->raise();
}

void TFormMain::ShowDocument() {
  status_->SetPanelText(0, TextFromBytes(document_.LoadedFileName()));
  status_->SetPanelText(1, TextFromBytes(document_.FaultCountText()));
  ShowProblemCounts();
  emit DocumentChanged();
}

void TFormMain::ShowProblemCounts() {
  problemsDock_->Refresh();
  source_->ProblemsChanged();
  problemCounts_->setText(ProblemCountText());
}

QString TFormMain::ProblemCountText() const {
  const int errors = document_.Problems().Count(Severity::Error);
  const int warnings = document_.Problems().Count(Severity::Warning);
  if (errors == 0 && warnings == 0) return {};
  return QStringLiteral("%1 %2, %3 %4")
      .arg(errors)
      .arg(errors == 1 ? "error" : "errors")
      .arg(warnings)
      .arg(warnings == 1 ? "warning" : "warnings");
}

void TFormMain::ApplyConversion(const std::shared_ptr<ConvertedText>& result) {
  if (!result->outcome.Loaded()) {
    // The records stay; the list names the limit.
    document_.LoadText(result->bytes, document_.LoadedFileName(), CurrentOptions());
    ShowProblemCounts();
    return;
  }
  model_->Reset([&] { document_ = std::move(result->document); });
  ShowDocument();
}

bool TFormMain::ConversionPending() const { return live_->Busy(); }

void TFormMain::ShowSource(bool visible) {
  sourcePane_->setVisible(visible);
  if (visible && sourceStale_) FillSource();
}

void TFormMain::FillSource() {
  sourceStale_ = false;
  if (!book_.IsOpen()) {
    source_->ShowText({}, true);
    source_->setReadOnly(true);
    sourceReason_->setText("Open a field book, or start one with File \u203a New.");
  } else {
    source_->ShowText(book_.OpenedText(), book_.Utf8());
    source_->setReadOnly(!book_.ReadOnlyReason().isEmpty());
    sourceReason_->setText(book_.ReadOnlyReason());
  }
  live_->Cancel();  // the text shown is the one converted
  sourceReason_->setVisible(source_->isReadOnly());
  UpdateTitle();
}

QString TFormMain::FieldBookText() const { return sourceStale_ ? book_.OpenedText() : source_->Text(); }

void TFormMain::UpdateTitle() {
  if (!book_.IsOpen()) {
    setWindowTitle(" Kelvane");
    return;
  }
  setWindowTitle(" Kelvane - " + book_.Name() + "[*]");
  setWindowModified(!sourceStale_ && source_->document()->isModified());
  const bool editable = book_.ReadOnlyReason().isEmpty();
  saveFieldBookAction_->setEnabled(editable);
  saveFieldBookAsAction_->setEnabled(editable);
  reloadAction_->setEnabled(!book_.Path().isEmpty());
}

void TFormMain::UpdateEditMenu() {
  const bool inSource = source_->hasFocus() && viewSourceAction_->isChecked();
  const bool gridCells = StringGrid1->hasFocus() && StringGrid1->selectionModel()->hasSelection();
  const bool editable = inSource && !source_->isReadOnly();
  undoAction_->setEnabled(editable && source_->document()->isUndoAvailable());
  redoAction_->setEnabled(editable && source_->document()->isRedoAvailable());
  cutAction_->setEnabled(editable && source_->textCursor().hasSelection());
  copyAction_->setEnabled(gridCells || (inSource && source_->textCursor().hasSelection()));
  pasteAction_->setEnabled(editable);
  selectAllAction_->setEnabled(inSource || StringGrid1->hasFocus());
  findAction_->setEnabled(inSource);
  Edit1->menuAction()->setEnabled(inSource || gridCells);
}

void TFormMain::CopyClick() {
  if (source_->hasFocus()) {
    source_->copy();
    return;
  }
  // The selected cells as rows of TAB-separated texts.
  QModelIndexList cells = StringGrid1->selectionModel()->selectedIndexes();
  std::sort(cells.begin(), cells.end());
  QString text;
  for (qsizetype i = 0; i < cells.size(); ++i) {
    text += cells[i].data().toString();
    const bool rowEnds = i + 1 == cells.size() || cells[i + 1].row() != cells[i].row();
    text += rowEnds ? QStringLiteral("\n") : QStringLiteral("\t");
  }
  QApplication::clipboard()->setText(text);
}

void TFormMain::FindClick() {
  const std::optional<QString> text = dialogs_->AskTextToFind();
  if (!text) return;
  if (source_->find(*text)) return;
  QTextCursor start = source_->textCursor();
  start.movePosition(QTextCursor::Start);
  source_->setTextCursor(start);
  if (!source_->find(*text)) dialogs_->ShowMessage("\"" + *text + "\" is not in the field book.");
}

void TFormMain::ShowProblem(const Problem& problem) {
  if (problem.recordNumber > 0) SelectRecord(problem.recordNumber);
  if (viewSourceAction_->isChecked()) source_->ShowLine(problem.line, problem.column);
}

bool TFormMain::ConfirmUnsavedEdits() {
  if (sourceStale_ || !source_->document()->isModified()) return true;
  switch (dialogs_->AskAboutUnsavedEdits(book_.Name())) {
    case UnsavedEdits::Save: return SaveFieldBook();
    case UnsavedEdits::Discard: book_.DropRecoveryCopy(); return true;
    case UnsavedEdits::Cancel: break;
  }
  return false;
}

bool TFormMain::SaveFieldBookTo(const QString& path) {
  const QString text = FieldBookText();
  std::string bytes, error;
  if (!book_.BytesFor(text, bytes, error) || !WriteFileAtomically(BytesFromPath(path), bytes, error)) {
    dialogs_->ShowError(TextFromBytes(error));
    return false;
  }
  live_->Cancel();
  book_.Saved(path, std::move(bytes), text);
  book_.DropRecoveryCopy();
  source_->document()->setModified(false);
  UpdateTitle();
  return true;
}

bool TFormMain::SaveFieldBook() {
  if (!book_.IsOpen()) return false;
  return book_.Path().isEmpty() ? SaveFieldBookAs() : SaveFieldBookTo(book_.Path());
}

bool TFormMain::SaveFieldBookAs() {
  if (!book_.IsOpen()) return false;
  const std::optional<QString> chosen = dialogs_->ChooseFieldBookToSave();
  return chosen && SaveFieldBookTo(*chosen);
}

void TFormMain::NewClick() {
  if (!ConfirmUnsavedEdits()) return;
  live_->Cancel();
  book_.StartNew();
  model_->Reset([&] { document_.LoadText({}, {}, CurrentOptions()); });
  sourceStale_ = true;
  viewSourceAction_->setChecked(true);
  FillSource();
  source_->setFocus();
  ShowDocument();
}

void TFormMain::ReloadClick() {
  if (book_.Path().isEmpty() || !ConfirmUnsavedEdits()) return;
  LoadFile(book_.Path());
}

void TFormMain::MisfitLimitClick() {
  const std::optional<double> limit = dialogs_->AskMisfitLimit(misfitLimit_);
  if (!limit) return;
  misfitLimit_ = *limit;
  document_.FindProblemsAgain(CurrentOptions());
  ShowProblemCounts();
}

void TFormMain::OfferRecovery() {
  const std::optional<RecoveredEdits> edits = book_.RecoveryCopy();
  if (!edits) return;
  const QString name = edits->path.isEmpty() ? QStringLiteral("Untitled") : edits->path;
  if (!dialogs_->AskToRecover(name)) {
    book_.DropRecoveryCopy();
    return;
  }
  if (edits->path.isEmpty()) {
    NewClick();
  } else {
    LoadFile(edits->path);
    if (book_.Path() != edits->path) NewClick();  // the file is gone: the edits become a new book
    viewSourceAction_->setChecked(true);
  }
  source_->selectAll();
  source_->insertPlainText(edits->text);  // an edit like any other: undoable, converted, marked unsaved
}

void TFormMain::closeEvent(QCloseEvent* event) {
  if (!ConfirmUnsavedEdits()) {
    event->ignore();
    return;
  }
  live_->Cancel();
  event->accept();
}

void TFormMain::Save1Click() {
  const ProblemList& problems = document_.Problems();
  if (problems.RecordsWith(Severity::Error) > 0) {
    int unread = 0;
    for (int i = 1; i <= document_.FaultCount(); ++i) {
      const Tdata& record = document_.Records()[static_cast<std::size_t>(i)];
      unread += !record.PlaneValid || !record.StriaeValid;
    }
    const SaveWithErrors answer = dialogs_->AskToSaveWithErrors(problems.RecordsWith(Severity::Error), unread);
    if (answer == SaveWithErrors::ShowProblems) ShowProblemsView();
    if (answer != SaveWithErrors::SaveAnyway) return;
  }
  const std::optional<QString> chosen = dialogs_->ChooseFileToSave();
  if (!chosen) return;
  const std::string path = BytesFromPath(*chosen);
  if (!book_.Path().isEmpty() && IsSameFile(path, BytesFromPath(book_.Path())) &&
      !dialogs_->AskToReplaceFieldBook(book_.Name()))
    return;
  std::string error;
  if (!WriteFileAtomically(path, FormatGrid(document_.Grid(), FormatForFileName(path)), error))
    dialogs_->ShowError(TextFromBytes(error));
}

void TFormMain::ExportStereonetClick() {
  const std::optional<QString> chosen = dialogs_->ChooseFileToExport();
  if (!chosen) return;
  std::string error;
  if (!ExportStereonet(BytesFromPath(*chosen), stereonet_->Picture(), ExportedStereonetSize, error))
    dialogs_->ShowError(TextFromBytes(error));
}

void TFormMain::ExportDataClick() {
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
  const ProjectionKind projection = equalAngleAction_->isChecked() ? ProjectionKind::EqualAngle : ProjectionKind::EqualArea;
  stereonet_->SetSettings({projection, netAction_->isChecked()});
  analysis_->SetNetSettings({projection, netAction_->isChecked()});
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
  if (!ConfirmUnsavedEdits()) return;
  status_->ShowProgress(0);
  if (const std::optional<QString> chosen = dialogs_->ChooseFileToOpen()) LoadFile(*chosen);
}

// Closing the window ends the program, after the question about unsaved edits.
void TFormMain::Exit1Click() {
  if (close()) QApplication::quit();
}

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
  if (!ConfirmUnsavedEdits()) return;
  const QUrl& url = urls.constFirst();
  if (!url.isLocalFile()) {
    dialogs_->ShowMessage(QStringLiteral("Cannot open the file %1: not a local file").arg(url.toDisplayString()));
    return;
  }
  LoadFile(url.toLocalFile());
}

}  // namespace kelvane
