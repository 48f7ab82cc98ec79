/*
 * Runs the main window and keeps the grid, the field book's text, the problem list and the nets in
 * step with one document. LoadFile fills a new document off the window's thread, and
 * ApplyConversion receives one made from edited text; both move it into document_ inside
 * model_->Reset and end in ShowDocument, which refits the grid, refreshes the problems and emits
 * DocumentChanged. Opening, dropping and closing ask about unsaved edits before they go ahead.
 * While loading_ is set, a second load is ignored, and a close or a drop waits for the end of the
 * load.
 */
#include "app/TFormMain.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>

#include "app/Activity.h"
#include "app/AnalysisPanel.h"
#include "app/ByteText.h"
#include "app/FieldBookEditor.h"
#include "app/GridModel.h"
#include "app/HeaderPanel.h"
#include "app/HelpWindow.h"
#include "app/Icons.h"
#include "app/LiveConversion.h"
#include "app/OffThread.h"
#include "app/ProblemsDock.h"
#include "app/QtUserDialogs.h"
#include "app/ResultGridView.h"
#include "app/SourceEditor.h"
#include "app/StatusPanels.h"
#include "app/StereonetView.h"
#include "app/TFormAbout.h"
#include "document/ProblemCounts.h"
#include "export/OutputChoice.h"
#include "files/AtomicFile.h"
#include "files/FileReading.h"
#include "files/SameFile.h"
#include "import/ForeignInput.h"
#include "stereonet/raster/StereonetRaster.h"

namespace kelvane {

namespace {
const QString PluralFilesMessage =
    QStringLiteral("Plural files were dropped.\r\nThis application accept only one file at a time.");

// The user's regional decimal separator when it is one usable ASCII character, else '.'.
char RegionalDecimalSeparator() {
  const QString separator = QLocale::system().decimalPoint();
  const char16_t c = separator.size() == 1 ? separator.at(0).unicode() : u'.';
  // The range is tested before the cast, which would cut a wider character down to an unrelated
  // one: the Arabic separator U+066B would become 0x6B, the letter k.
  return c < 0x80 && IsUsableDecimalSeparator(static_cast<char>(c)) ? static_cast<char>(c) : '.';
}

// With no file named, QSettings uses the user's usual place on the platform; a named file is read
// and written as INI.
std::unique_ptr<QSettings> SettingsIn(const QString& file) {
  if (file.isEmpty()) return std::make_unique<QSettings>("Kelvane", "kelvane");
  return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

// A dropped local file's path as the bytes its URL carries: toLocalFile()
// would read them as UTF-8 and lose a name that is not.
std::string PathOfUrl(const QUrl& url) {
  // The fully encoded path is plain ASCII, so toLatin1() loses nothing, and decoding the escapes
  // gives the bytes back as they were: %E9 becomes the single byte 0xE9.
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}
}  // namespace

// Members are initialised in the order the class declares them, not the order listed here:
// settings_ must be declared before dialogs_, which takes its pointer, and dialogs_ before
// editor_, which takes a reference to it.
TFormMain::TFormMain(std::unique_ptr<UserDialogs> dialogs, const QString& recoveryFolder, const QString& settingsFile)
    : settings_(SettingsIn(settingsFile)),
      dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtUserDialogs>(this, settings_.get())),
      model_(new GridModel(document_, this)),
      editor_(new FieldBookEditor(*dialogs_, [this] { return CurrentOptions(); },
                                  [this](const std::string& path) { LoadFile(path); }, recoveryFolder, this)) {
  setObjectName("FormMain");
  setWindowTitle(" Kelvane");
  setWindowIcon(IconOf(Picture::Program));
  setAcceptDrops(true);
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateCentralArea();
  CreateProblemsView();
  CreateStatusBar();
  ConnectPanes();
  FormAbout = new TFormAbout(this);
  help_ = new HelpWindow(this);
  UpdateEditMenu();
  FirstPlacement();
  RestoreSettings();
  FitGrid();
  StringGrid1->setFocus();
}

// The views read the document's grid, so they go before it does. Nothing
// may call back into the window while its parts go: focus moves and docks
// hide as widgets are destroyed.
TFormMain::~TFormMain() {
  for (QObject* sender : std::initializer_list<QObject*>{editor_, StringGrid1->selectionModel(), problemsDock_, model_,
                                                          centralArea_, qApp})
    sender->disconnect(this);
  // Left to the base class's destructor, the central widget would go only after this class's
  // members, document_ among them.
  delete centralWidget();
}

// Collects the options from the controls as they stand at the moment of the call. Where neither
// item of a pair is checked, the default that Options sets itself remains.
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
  if (loading_) return;  // the window takes no input while it loads; a second load waits for none
  const Activity activity("Cannot open the file " + TextFromBytes(FileNameOf(path)));
  const Options options = CurrentOptions();
  // The new document is built aside: the window shows the one it has, whole,
  // until the new one replaces it, and keeps it when the load is refused.
  FaultDocument loaded;
  InputChoice choice;
  OpenedInput opened;
  // The progress function may only post to the window's thread, as widgets must not be touched
  // from another one. The QPointer becomes null if the panels are destroyed before a posted call
  // runs, and the call checks for that.
  QPointer<StatusPanels> status = status_;
  // Each pass opens the file with the choices made so far. A header in the result means that the
  // columns must be named: the answer goes into `choice` and the file is opened again, until no
  // header comes back or the person cancels.
  for (;;) {
    loading_ = true;
    // The work uses this function's locals by reference, so RunOffThread must not return before it
    // has ended.
    RunOffThread([&] {
      opened = OpenInput(loaded, path, FileNameOf(path), choice, options, [status](int position) {
        QMetaObject::invokeMethod(status, [status, position] { if (status) status->ShowProgress(position); },
                                  Qt::QueuedConnection);
      });
    });
    loading_ = false;
    if (!opened.header) break;
    // A table whose header does not name its columns: the person names them.
    QStringList header;
    for (const std::string& cell : *opened.header) header << TextFromBytes(cell);
    const std::string& message = opened.outcome.message;
    // The phrase is 19 characters long, so the dialog gets what follows it, or an empty string
    // when the phrase is absent. This depends on the message's exact wording: whoever changes it
    // there must change it here.
    const std::size_t missing = message.find("no column is named ");
    choice.columns = dialogs_->ChooseColumns(
        header, missing == std::string::npos ? QString() : TextFromBytes(message.substr(missing + 19)));
    if (!choice.columns) break;
  }
  if (!opened.outcome.Loaded()) {
    // A header still set here means the person cancelled the column question, which needs no
    // message.
    if (!opened.header) dialogs_->ShowMessage(TextFromBytes(opened.outcome.message));
  } else {
    // The new contents move into the same object, so references to document_ stay valid.
    model_->Reset([&] { document_ = std::move(loaded); });
    StringGrid1->scrollToTop();
    StringGrid1->horizontalScrollBar()->setValue(0);
    // An import is a new field book, unsaved, that a save offers to write beside the file as .txt.
    importSummary_ = opened.layout ? TextFromBytes(opened.Summary()) : QString();
    importStatus_->setText(opened.layout ? TextFromBytes(opened.Counts()) : QString());
    if (opened.layout) {
      editor_->FileImported(QFile::decodeName(QByteArray::fromStdString(FieldBookNameFor(path))), document_.LoadedText(),
                            document_.Origin(), document_.SharedProblems());
    } else {
      editor_->FileLoaded(path, document_.LoadedText(), document_.LoadedTextEndsAtNul(), document_.SharedProblems());
      AddRecentFile(path);
    }
    ShowDocument();
    // Warnings and notes alone do not bring the list up.
    if (document_.Problems().Count(Severity::Error) > 0) ShowProblemsView();
  }
  // The close asked for during the load runs from the event loop, once this function and its
  // Activity have ended. It goes through closeEvent again, so unsaved edits are still asked about.
  if (closeAfterLoad_) QTimer::singleShot(0, this, &QWidget::close);
  closeAfterLoad_ = false;
}

void TFormMain::ShowProblemsView() {
  viewProblemsAction_->setChecked(true);
  problemsDock_->show();
  problemsDock_->raise();
}

void TFormMain::ShowDocument() {
  status_->SetPanelText(0, TextFromBytes(document_.LoadedFileName()));
  status_->SetPanelText(1, TextFromBytes(document_.FaultCountText()));
  StringGrid1->SetHint({});
  // The longest plane and striae texts of all the records decide what FitContents is given.
  // Records count from 1, so the loop includes FaultCount() itself; with no records both lengths
  // stay 0.
  std::size_t plane = 0, striae = 0;
  for (int i = 1; i <= document_.FaultCount(); ++i) {
    const Tdata& record = document_.Records()[static_cast<std::size_t>(i)];
    plane = std::max(plane, record.PlaneText.size());
    striae = std::max(striae, record.StriaeText.size());
  }
  StringGrid1->FitContents(document_.Grid().RowCount() - 1, static_cast<int>(plane), static_cast<int>(striae));
  FitGrid();
  ShowProblemCounts();
  // Sent last, when the grid, the panels and the problem list already show the new document.
  emit DocumentChanged();
}

void TFormMain::ShowProblemCounts() {
  problemsDock_->Refresh(document_.SharedProblems());
  editor_->ProblemsChanged(document_.SharedProblems());
  problemCounts_->setText(ProblemCountText());
}

QString TFormMain::ProblemCountText() const {
  return QString::fromStdString(ErrorAndWarningCounts(document_.Problems()));
}

void TFormMain::ApplyConversion(const std::shared_ptr<ConvertedText>& result) {
  const Activity activity("Cannot show the edited field book");
  if (!result->outcome.Loaded()) {
    // The records stay; the list names the limit.
    document_.LoadText(result->bytes, document_.LoadedFileName(), CurrentOptions());
    ShowProblemCounts();
    return;
  }
  // The document is moved out of the result, so a result can be applied only once.
  model_->Reset([&] { document_ = std::move(result->document); });
  ShowDocument();
}

void TFormMain::UpdateTitle() {
  UpdateEditMenu();  // a book open has records to select
  const FieldBookSession& book = editor_->Book();
  if (!book.IsOpen()) {
    setWindowTitle(" Kelvane");
    return;
  }
  // An import's title says which layout was read and what became of its rows, until the book is saved.
  const bool imported = !importSummary_.isEmpty() && book.Path().empty() && !book.ProposedPath().isEmpty();
  setWindowTitle(" Kelvane - " + book.Name() + "[*]" + (imported ? " - " + importSummary_ : QString()));
  // Qt puts its modified mark where the title has [*], so the title with that placeholder is set
  // first.
  setWindowModified(editor_->HasUnsavedEdits());
}

// Of the grid and the source view, Copy and Select All act on the one that
// had the keyboard last, so that they still do while a menu is open.
void TFormMain::UpdateEditMenu() {
  if (StringGrid1->hasFocus()) sourceLast_ = false;
  if (editor_->Editing()) sourceLast_ = true;
  // A hidden source view is not acted on, even if it had the keyboard last.
  const bool inSource = sourceLast_ && editor_->ViewSourceAction()->isChecked();
  const bool gridCells = !inSource && StringGrid1->selectionModel()->hasSelection();
  copyAction_->setEnabled(gridCells || (inSource && editor_->Source()->textCursor().hasSelection()));
  selectAllAction_->setEnabled(inSource || editor_->Book().IsOpen());
  Edit1->menuAction()->setEnabled(inSource || gridCells || editor_->Book().IsOpen());
}

void TFormMain::CopyClick() {
  if (sourceLast_ && editor_->ViewSourceAction()->isChecked()) {
    editor_->Source()->copy();
    return;
  }
  QApplication::clipboard()->setText(StringGrid1->SelectedText());
}

void TFormMain::SelectAllClick() {
  if (sourceLast_ && editor_->ViewSourceAction()->isChecked()) {
    editor_->Source()->selectAll();
  } else {
    StringGrid1->selectAll();
  }
}

void TFormMain::ShowProblem(const Problem& problem) {
  // A problem that belongs to no record leaves the grid's selection alone and only moves the text.
  if (problem.recordNumber > 0) StringGrid1->SelectRecordRow(problem.recordNumber);
  editor_->ShowLine(problem.line, problem.TextColumn(), problem.length);
}

void TFormMain::MisfitLimitClick() {
  const std::optional<double> limit = dialogs_->AskMisfitLimit(misfitLimit_);
  // Cancelling keeps the old limit and skips the check.
  if (!limit) return;
  misfitLimit_ = *limit;
  const Activity activity("Cannot check the records against the new misfit limit");
  // The model is not reset and DocumentChanged is not sent: only the problem list, the source
  // view's underlines and the counts are refreshed.
  document_.FindProblemsAgain(CurrentOptions());
  ShowProblemCounts();
}

void TFormMain::ProjectionToggled() {
  if (!editor_->Book().IsOpen()) return;
  statusBar()->showMessage("The projection applies at the next load: press F5 to load the field book again.", 10000);
}

void TFormMain::closeEvent(QCloseEvent* event) {
  // Refused from the start, so that each early return keeps the window open; only the last line
  // lets it close.
  event->ignore();
  if (loading_) {
    closeAfterLoad_ = true;  // once the load has ended
    return;
  }
  if (!editor_->ConfirmUnsavedEdits()) return;
  editor_->Closing();
  SaveSettings();
  event->accept();
}

void TFormMain::Save1Click() {
  if (editor_->HasUnsavedEdits()) {
    const TableOrFieldBook answer = dialogs_->AskTableOrFieldBook(editor_->Book().Name());
    if (answer == TableOrFieldBook::SaveFieldBook) editor_->SaveFieldBook();
    // Only the answer to save the table goes on; after saving the field book, or on any other
    // answer, the command is done.
    if (answer != TableOrFieldBook::SaveTable) return;
  }
  const ProblemList& problems = document_.Problems();
  if (problems.RecordsWith(Severity::Error) > 0) {
    int unread = 0;
    for (int i = 1; i <= document_.FaultCount(); ++i) {
      const Tdata& record = document_.Records()[static_cast<std::size_t>(i)];
      // Adds 1 for a record whether one or both of its parts could not be read, so the count is of
      // records, not of parts.
      unread += !record.PlaneValid || !record.StriaeValid;
    }
    const SaveWithErrors answer = dialogs_->AskToSaveWithErrors(problems.RecordsWith(Severity::Error), unread);
    if (answer == SaveWithErrors::ShowProblems) ShowProblemsView();
    if (answer != SaveWithErrors::SaveAnyway) return;
  }
  const std::optional<QString> chosen = dialogs_->ChooseFileToSave();
  if (!chosen) return;
  const Activity writing = Activity::Writing(*chosen);
  const std::string path = BytesFromPath(*chosen);
  const FieldBookSession& book = editor_->Book();
  // Writing the table over the open field book would replace its text, so that is asked first. An
  // import not yet saved has no path and cannot be hit this way.
  if (!book.Path().empty() && IsSameFile(path, book.Path()) && !dialogs_->AskToReplaceFieldBook(book.Name())) return;
  const OutputChoice choice = *OutputChoiceForFileName(path, OfferedOutputs::SaveLayouts);
  std::string error;
  const auto file = Render(choice, document_, document_.LoadedFileName(), error);
  // When rendering gives nothing, the write is not tried; either failure is reported through
  // `error`.
  if (!file || !WriteFileAtomically(path, file->bytes, error)) dialogs_->ShowError(CannotWriteMessage(path, error));
}

void TFormMain::ExportStereonetClick() {
  const std::optional<QString> chosen = dialogs_->ChooseFileToExport();
  if (!chosen) return;
  const Activity writing = Activity::Writing(*chosen);
  std::string error;
  // Picture() builds the net at once if the drawing has not delivered it, so the export shows the
  // current records and settings even while the view still waits.
  if (!ExportStereonet(BytesFromPath(*chosen), stereonet_->Picture(), ExportedStereonetSize, error)) {
    dialogs_->ShowError(CannotWriteMessage(BytesFromPath(*chosen), error));
    return;
  }
  dialogs_->ShowMessage("Wrote the stereonet to " + *chosen + ".");
}

void TFormMain::ExportDataClick() {
  const std::string& book = editor_->Book().Path();
  // Cutting the file name's length off the end leaves the folder with its separator: /data/a.txt
  // has 11 characters and a.txt has 5, so the first 6, /data/, remain, and the base name is added.
  // With no path nothing is proposed.
  const QString proposed = book.empty() ? QString() : TextFromBytes(book.substr(0, book.size() - FileNameOf(book).size()) +
                                                                    BaseNameOf(book));
  const std::optional<QString> chosen = dialogs_->ChooseFileToExportData(proposed);
  if (!chosen) return;
  const Activity writing = Activity::Writing(*chosen);
  const std::string path = BytesFromPath(*chosen);
  const std::optional<OutputChoice> choice = OutputChoiceForFileName(path, OfferedOutputs::ExchangeFormats);
  if (!choice) {
    dialogs_->ShowError("Choose a name ending in the extension of an export format: " + *chosen);
    return;
  }
  std::string error;
  const auto file = Render(*choice, document_, document_.LoadedFileName(), error);
  if (!file || !WriteFileAtomically(path, file->bytes, error)) {
    dialogs_->ShowError(CannotWriteMessage(path, error));
    return;
  }
  // The report tells how much was written and hands over the lines that were left out, so a
  // partial export does not pass unnoticed.
  dialogs_->ShowReport(TextFromBytes(ExportReport(file->counts, FileNameOf(path))), TextFromBytes(file->leftOutLines));
}

void TFormMain::StereonetSettingsClick() {
  const ProjectionKind projection =
      equalAngleAction_->isChecked() ? ProjectionKind::EqualAngle : ProjectionKind::EqualArea;
  // The view and the analysis panel get the same settings, so their nets agree.
  stereonet_->SetSettings({projection, netAction_->isChecked()});
  analysis_->SetNetSettings({projection, netAction_->isChecked()});
}

void TFormMain::GridSelectionChanged() {
  // The record numbers are worked out once, and both nets highlight the same set; an empty
  // selection clears them.
  const std::set<int> selected = SelectedRecords(StringGrid1->selectionModel()->selection(), document_.FaultCount());
  stereonet_->SetHighlighted(selected);
  analysis_->SetHighlighted(selected);
}

void TFormMain::SelectRecord(int recordNumber) {
  StringGrid1->SelectRecordRow(recordNumber);
  if (recordNumber >= 1 && recordNumber <= document_.FaultCount())
    editor_->ShowLine(document_.Records()[static_cast<std::size_t>(recordNumber)].LineIndex + 1, 1, 0);
}

void TFormMain::Open1Click() {
  if (!editor_->ConfirmUnsavedEdits()) return;
  // Position 0 hides the progress bar before the file is chosen.
  status_->ShowProgress(0);
  if (const std::optional<QString> chosen = dialogs_->ChooseFileToOpen()) LoadFile(*chosen);
}

// Closing the window ends the program, after the question about unsaved edits.
void TFormMain::Exit1Click() {
  // close() is false when closeEvent refuses, after a cancelled question or during a load, and
  // then the program goes on.
  if (close()) QApplication::quit();
}

void TFormMain::OptionAboutClick() {
  if (!FormAbout->isVisible()) FormAbout->show();
}

void TFormMain::OptionClick() {
  const Activity activity("Cannot show the records again");
  const Options options = CurrentOptions();
  // The loaded records are shown again under the new options without reading the file, inside
  // Reset because the cells' text changes under the model.
  model_->Reset([&] { document_.Redisplay(options); });
}

// FormResize: the Remark column follows the window's outer width.
void TFormMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FitGrid();
  const QSize was = event->oldSize();
  // The first resize has no valid old size and does not count as growth. A window that shrinks is
  // left where it is.
  if (was.isValid() && (event->size().width() > was.width() || event->size().height() > was.height())) KeepOnScreen();
}

// A window widened for a pane it must not squeeze is moved back within its
// screen, rather than left running off its edge.
void TFormMain::KeepOnScreen() {
  if (!isVisible() || isMaximized() || isFullScreen() || !screen()) return;
  const QRect area = screen()->availableGeometry();
  const QRect frame = frameGeometry();
  QPoint to = frame.topLeft();
  // QRect::right() is the last pixel inside, hence the + 1: on an area from 0 to 1919, a frame
  // 1000 wide moves to 920. A frame wider than the area starts at its left edge instead, and the
  // next line keeps the top edge in view the same way.
  if (frame.right() > area.right()) to.setX(std::max(area.left(), area.right() + 1 - frame.width()));
  if (frame.bottom() > area.bottom()) to.setY(std::max(area.top(), area.bottom() + 1 - frame.height()));
  if (to != frame.topLeft()) move(to);
}

void TFormMain::FitGrid() {
  // The columns are fitted first, because the header panel then follows them.
  StringGrid1->FitColumns(frameGeometry().width());
  Panel_base->FollowColumns(*StringGrid1);
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
  // Anything with URLs is let in here; several files, or one that is not local, are answered with
  // a message after the drop.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// The drop is finished at once; the load runs right after it, so the
// desktop's drag does not wait on a load or a message box.
void TFormMain::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  event->acceptProposedAction();
  // The list is captured by copy, since the event and its mime data are gone by the time the
  // queued call runs.
  QMetaObject::invokeMethod(this, [this, urls] { FilesDropped(urls); }, Qt::QueuedConnection);
}

void TFormMain::FilesDropped(const QList<QUrl>& urls) {
  if (loading_) {  // dropped while a load ran: taken once it has ended
    // Looks again every 50 ms until the load has ended. With the window as context, a waiting call
    // is dropped if the window is destroyed.
    QTimer::singleShot(50, this, [this, urls] { FilesDropped(urls); });
    return;
  }
  if (urls.size() > 1) {
    dialogs_->ShowMessage(PluralFilesMessage);
    return;
  }
  if (!editor_->ConfirmUnsavedEdits()) return;
  // dropEvent turns an empty list away, so there is a first URL.
  const QUrl& url = urls.constFirst();
  if (!url.isLocalFile()) {
    dialogs_->ShowMessage(QStringLiteral("Cannot open the file %1: not a local file").arg(url.toDisplayString()));
    return;
  }
  LoadFile(PathOfUrl(url));
}

}  // namespace kelvane
