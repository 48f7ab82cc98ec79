#include "app/TFormMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QMimeData>

#include "app/Activity.h"
#include "app/AnalysisPanel.h"
#include "app/ByteText.h"
#include "app/FieldBookEditor.h"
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
#include "document/ProblemCounts.h"
#include "export/OutputChoice.h"
#include "files/AtomicFile.h"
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
  return c < 0x80 && IsUsableDecimalSeparator(static_cast<char>(c)) ? static_cast<char>(c) : '.';
}
}  // namespace

TFormMain::TFormMain(std::unique_ptr<UserDialogs> dialogs, const QString& recoveryFolder)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtUserDialogs>(this)),
      model_(new GridModel(document_, this)),
      editor_(new FieldBookEditor(*dialogs_, document_.Problems(), [this] { return CurrentOptions(); },
                                  [this](const QString& path) { LoadFile(path); }, recoveryFolder, this)) {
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
  for (QObject* sender : std::initializer_list<QObject*>{editor_, StringGrid1->selectionModel(), problemsDock_, model_})
    sender->disconnect(this);
  delete centralWidget();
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
  const Activity activity("Cannot open the file " + TextFromBytes(FileNameOf(path)));
  const Options options = CurrentOptions();
  InputChoice choice;
  OpenedInput opened;
  for (;;) {
    model_->Reset([&] {
      opened = OpenInput(document_, path, FileNameOf(path), choice, options,
                         [this](int position) { status_->ShowProgress(position); });
    });
    if (!opened.header) break;
    // A table whose header does not name its columns: the person names them.
    QStringList header;
    for (const std::string& cell : *opened.header) header << TextFromBytes(cell);
    const std::string& message = opened.outcome.message;
    const std::size_t missing = message.find("no column is named ");
    choice.columns = dialogs_->ChooseColumns(
        header, missing == std::string::npos ? QString() : TextFromBytes(message.substr(missing + 19)));
    if (!choice.columns) return;
  }
  const LoadOutcome& outcome = opened.outcome;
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
  // An import is a new field book, unsaved, that a save offers to write beside the file as .txt.
  importSummary_ = opened.layout ? TextFromBytes(opened.Summary()) : QString();
  importStatus_->setText(opened.layout ? TextFromBytes(opened.Counts()) : QString());
  if (opened.layout) {
    editor_->FileImported(QFile::decodeName(QByteArray::fromStdString(FieldBookNameFor(path))), document_.LoadedText(),
                          document_.Origin());
  } else {
    editor_->FileLoaded(QFile::decodeName(QByteArray::fromStdString(path)), document_.LoadedText(),
                        document_.LoadedTextEndsAtNul());
  }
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
  editor_->ProblemsChanged();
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
  model_->Reset([&] { document_ = std::move(result->document); });
  ShowDocument();
}

void TFormMain::UpdateTitle() {
  const FieldBookSession& book = editor_->Book();
  if (!book.IsOpen()) {
    setWindowTitle(" Kelvane");
    return;
  }
  // An import's title says which layout was read and what became of its rows, until the book is saved.
  const bool imported = !importSummary_.isEmpty() && book.Path().isEmpty() && !book.ProposedPath().isEmpty();
  setWindowTitle(" Kelvane - " + book.Name() + "[*]" + (imported ? " - " + importSummary_ : QString()));
  setWindowModified(editor_->HasUnsavedEdits());
}

void TFormMain::UpdateEditMenu() {
  const bool inSource = editor_->Editing();
  const bool gridCells = StringGrid1->hasFocus() && StringGrid1->selectionModel()->hasSelection();
  copyAction_->setEnabled(gridCells || (inSource && editor_->Source()->textCursor().hasSelection()));
  selectAllAction_->setEnabled(inSource || StringGrid1->hasFocus());
  Edit1->menuAction()->setEnabled(inSource || gridCells);
}

void TFormMain::CopyClick() {
  if (editor_->Source()->hasFocus()) {
    editor_->Source()->copy();
    return;
  }
  QApplication::clipboard()->setText(StringGrid1->SelectedText());
}

void TFormMain::SelectAllClick() {
  if (editor_->Source()->hasFocus()) {
    editor_->Source()->selectAll();
  } else {
    StringGrid1->selectAll();
  }
}

void TFormMain::ShowProblem(const Problem& problem) {
  if (problem.recordNumber > 0) SelectRecord(problem.recordNumber);
  editor_->ShowLine(problem.line, problem.TextColumn());
}

void TFormMain::MisfitLimitClick() {
  const std::optional<double> limit = dialogs_->AskMisfitLimit(misfitLimit_);
  if (!limit) return;
  misfitLimit_ = *limit;
  const Activity activity("Cannot check the records against the new misfit limit");
  document_.FindProblemsAgain(CurrentOptions());
  ShowProblemCounts();
}

void TFormMain::closeEvent(QCloseEvent* event) {
  if (!editor_->ConfirmUnsavedEdits()) {
    event->ignore();
    return;
  }
  editor_->StopConverting();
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
  const Activity writing = Activity::Writing(*chosen);
  const std::string path = BytesFromPath(*chosen);
  const FieldBookSession& book = editor_->Book();
  if (!book.Path().isEmpty() && IsSameFile(path, BytesFromPath(book.Path())) &&
      !dialogs_->AskToReplaceFieldBook(book.Name()))
    return;
  const OutputChoice choice = *OutputChoiceForFileName(path, OfferedOutputs::SaveLayouts);
  std::string error;
  const auto file = Render(choice, document_, document_.LoadedFileName(), error);
  if (!file || !WriteFileAtomically(path, file->bytes, error)) dialogs_->ShowError(CannotWriteMessage(path, error));
}

void TFormMain::ExportStereonetClick() {
  const std::optional<QString> chosen = dialogs_->ChooseFileToExport();
  if (!chosen) return;
  const Activity writing = Activity::Writing(*chosen);
  std::string error;
  if (!ExportStereonet(BytesFromPath(*chosen), stereonet_->Picture(), ExportedStereonetSize, error))
    dialogs_->ShowError(CannotWriteMessage(BytesFromPath(*chosen), error));
}

void TFormMain::ExportDataClick() {
  const std::optional<QString> chosen = dialogs_->ChooseFileToExportData();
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
  dialogs_->ShowMessage(TextFromBytes(ExportReport(file->counts, FileNameOf(path))));
}

void TFormMain::StereonetSettingsClick() {
  const ProjectionKind projection =
      equalAngleAction_->isChecked() ? ProjectionKind::EqualAngle : ProjectionKind::EqualArea;
  stereonet_->SetSettings({projection, netAction_->isChecked()});
  analysis_->SetNetSettings({projection, netAction_->isChecked()});
}

void TFormMain::GridSelectionChanged() {
  const std::set<int> selected = SelectedRecords(StringGrid1->selectionModel()->selection(), document_.FaultCount());
  stereonet_->SetHighlighted(selected);
  analysis_->SetHighlighted(selected);
}

void TFormMain::SelectRecord(int recordNumber) { StringGrid1->SelectRecordRow(recordNumber); }

void TFormMain::Open1Click() {
  if (!editor_->ConfirmUnsavedEdits()) return;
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
  const Activity activity("Cannot show the records again");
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
  if (!editor_->ConfirmUnsavedEdits()) return;
  const QUrl& url = urls.constFirst();
  if (!url.isLocalFile()) {
    dialogs_->ShowMessage(QStringLiteral("Cannot open the file %1: not a local file").arg(url.toDisplayString()));
    return;
  }
  LoadFile(url.toLocalFile());
}

}  // namespace kelvane
