/*
 * Keeps the source view, the open book and its recovery copy in step while books are loaded,
 * edited, saved and replaced. The view is filled late: a load marks it stale, and until it is
 * filled its document may still hold the previous book, so the text to save and the unsaved mark
 * both depend on that flag. A keystroke goes to the delayed conversion and, after a pause,
 * straight to a background copy as well. A load, an import and New share one order: cancel the
 * conversion, drop the copy, change the session, then refresh view, watch and actions.
 */
#include "app/FieldBookEditor.h"

#include <QApplication>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "app/Activity.h"
#include "app/ByteText.h"
#include "app/LiveConversion.h"
#include "app/MenuItems.h"
#include "app/SourceEditor.h"
#include "files/AtomicFile.h"
#include "files/FileReading.h"
#include "files/RecoveryFolder.h"

namespace kelvane {

namespace {
// Where unsaved edits outlive a crash unless the host names another folder.
QString DefaultRecoveryFolder() {
  // The generic location does not depend on the application's name, so hosts with different names
  // share this folder.
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/kelvane/recovery";
}
}  // namespace

FieldBookEditor::FieldBookEditor(UserDialogs& dialogs, std::function<Options()> options,
                                 std::function<void(const std::string& path)> load, const QString& recoveryFolder,
                                 QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      options_(std::move(options)),
      load_(std::move(load)),
      book_(BytesFromPath(recoveryFolder.isEmpty() ? DefaultRecoveryFolder() : recoveryFolder)),
      problems_(std::make_shared<ProblemList>()) {
  setObjectName("SourcePane");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  reason_ = new QLabel(this);
  reason_->setWordWrap(true);
  reason_->hide();
  column->addWidget(reason_);
  source_ = new SourceEditor(this);
  column->addWidget(source_, 1);
  setFocusProxy(source_);
  // Needs source_ to exist already: Undo, Redo, Cut and Paste connect straight to it.
  CreateActions();
  changedBar_ = CreateChangedBar();

  live_ = new LiveConversion(
      [this] {
        const QString text = source_->Text();
        KeepCopy(text);  // the pause's copy holds every keystroke before it
        // The next keystroke counts as the first after a pause again, and TextEdited copies it at
        // once.
        copyOnItsWay_ = false;
        // The file's name as its bytes; a book without a file by the name a save offers, or "Untitled".
        const std::string name = book_.Path().empty() ? BytesFromPath(book_.Name()) : FileNameOf(book_.Path());
        return ConversionRequest{book_.LoadBytesFor(text), name, options_(), origin_};
      },
      this);
  connect(live_, &LiveConversion::Converted, this, &FieldBookEditor::Converted);
  connect(source_, &QPlainTextEdit::textChanged, this, &FieldBookEditor::TextEdited);
  // A save also arrives here through setModified(false), so EditsGone can run twice in a row; the
  // second run finds nothing left to drop.
  connect(source_, &QPlainTextEdit::modificationChanged, this, [this](bool modified) {
    if (!modified) EditsGone();  // undone back to the file's text: nothing to keep
    UpdateActions();
  });
  // The flag each signal carries is ignored: UpdateEditActions reads every state afresh, as focus
  // and read-only count too.
  for (auto signal : {&QPlainTextEdit::undoAvailable, &QPlainTextEdit::redoAvailable, &QPlainTextEdit::copyAvailable})
    connect(source_, signal, this, &FieldBookEditor::UpdateEditActions);
  connect(qApp, &QApplication::focusChanged, this, &FieldBookEditor::UpdateEditActions);
  watcher_ = new QFileSystemWatcher(this);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, &FieldBookEditor::FileChangedOnDisk);
  UpdateEditActions();
}

// Nothing may call back into the editor while its parts go: focus moves as
// widgets are destroyed.
FieldBookEditor::~FieldBookEditor() {
  // The child widgets are destroyed by the base class, after this class's own members are gone; a
  // signal from them would then run a slot on dead members.
  for (QObject* sender : std::initializer_list<QObject*>{qApp, source_, live_, watcher_})
    sender->disconnect(this);
  if (!HasUnsavedEdits()) book_.CloseRecovery();
}

void FieldBookEditor::CreateActions() {
  newAction_ = MenuItem(this, "New", "&New", QKeySequence::New);
  saveFieldBookAction_ = MenuItem(this, "SaveFieldBook", "Save Field &Book", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  saveFieldBookAsAction_ = MenuItem(this, "SaveFieldBookAs", "Save Field Book &As...");
  reloadAction_ = MenuItem(this, "Reload", "&Reload", QKeySequence(Qt::Key_F5));
  viewSourceAction_ = CheckItem(this, "ViewSource", "S&ource", false);
  connect(newAction_, &QAction::triggered, this, &FieldBookEditor::NewClick);
  connect(saveFieldBookAction_, &QAction::triggered, this, &FieldBookEditor::SaveFieldBook);
  connect(saveFieldBookAsAction_, &QAction::triggered, this, &FieldBookEditor::SaveFieldBookAs);
  connect(reloadAction_, &QAction::triggered, this, &FieldBookEditor::ReloadClick);
  // The view is shown and hidden only through this toggle, so code that wants it visible checks
  // the action instead of calling ShowSource.
  connect(viewSourceAction_, &QAction::toggled, this, &FieldBookEditor::ShowSource);

  undoAction_ = MenuItem(this, "Undo", "&Undo", QKeySequence::Undo);
  redoAction_ = MenuItem(this, "Redo", "&Redo", QKeySequence::Redo);
  cutAction_ = MenuItem(this, "Cut", "Cu&t", QKeySequence::Cut);
  pasteAction_ = MenuItem(this, "Paste", "&Paste", QKeySequence::Paste);
  findAction_ = MenuItem(this, "Find", "&Find...", QKeySequence::Find);
  connect(undoAction_, &QAction::triggered, source_, &QPlainTextEdit::undo);
  connect(redoAction_, &QAction::triggered, source_, &QPlainTextEdit::redo);
  connect(cutAction_, &QAction::triggered, source_, &QPlainTextEdit::cut);
  connect(pasteAction_, &QAction::triggered, source_, &QPlainTextEdit::paste);
  connect(findAction_, &QAction::triggered, this, &FieldBookEditor::FindClick);
}

QWidget* FieldBookEditor::CreateChangedBar() {
  // The editor's own until the window places it above its panes, so that it
  // is freed with the editor wherever it is not placed.
  auto* bar = new QWidget(this);
  bar->setObjectName("ChangedOnDiskBar");
  bar->setAutoFillBackground(true);
  QPalette palette = bar->palette();
  palette.setColor(QPalette::Window, QColor(0xff, 0xf0, 0xb0));
  bar->setPalette(palette);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(6, 2, 6, 2);
  changedText_ = new QLabel(bar);
  auto* reload = new QPushButton("&Reload", bar);
  reload->setObjectName("ReloadChanged");
  auto* ignore = new QPushButton("&Keep Mine", bar);
  ignore->setObjectName("IgnoreChanged");
  row->addWidget(changedText_, 1);
  row->addWidget(reload);
  row->addWidget(ignore);
  // The bar goes before the question about unsaved edits, so it stays hidden even when that
  // question is cancelled.
  connect(reload, &QPushButton::clicked, this, [this] {
    changedBar_->hide();
    ReloadClick();
  });
  // Only hides the bar. The session keeps its old stamp, so a later save to the same path still
  // asks before overwriting.
  connect(ignore, &QPushButton::clicked, bar, &QWidget::hide);
  bar->hide();
  return bar;
}

void FieldBookEditor::FileLoaded(const std::string& path, std::string bytes, bool endsAtNul,
                                 std::shared_ptr<const ProblemList> problems) {
  // A conversion still waiting or running belongs to the text being replaced, and its result must
  // not arrive after the new book.
  live_->Cancel();
  EditsGone();
  origin_.reset();
  book_.Opened(path, std::move(bytes), endsAtNul);
  ShowBook(std::move(problems));
}

void FieldBookEditor::FileImported(const QString& proposedPath, std::string bytes,
                                   std::shared_ptr<const ForeignOrigin> origin,
                                   std::shared_ptr<const ProblemList> problems) {
  live_->Cancel();
  EditsGone();
  origin_ = std::move(origin);
  book_.Imported(proposedPath, std::move(bytes));
  ShowBook(std::move(problems));
}

// What every book handed in shares: its problems, the source view, the watch on its file.
void FieldBookEditor::ShowBook(std::shared_ptr<const ProblemList> problems) {
  problems_ = std::move(problems);
  // From here HasUnsavedEdits is false even if the hidden view still holds the old, modified
  // document.
  stale_ = true;
  if (viewSourceAction_->isChecked()) FillSource();
  changedBar_->hide();
  WatchFile();
  UpdateActions();
}

// Edits the person chose to discard still count as unsaved, so the destructor alone would leave
// their copy to be offered again; removing the slot here prevents that.
void FieldBookEditor::Closing() {
  live_->Cancel();
  copies_.Cancel();
  book_.CloseRecovery();
}

void FieldBookEditor::ProblemsChanged(std::shared_ptr<const ProblemList> problems) {
  problems_ = std::move(problems);
  // A stale view shows another book's text, where these positions mean nothing; FillSource passes
  // the kept list on later.
  if (!stale_) source_->ProblemsChanged(problems_);
}

void FieldBookEditor::ShowLine(int line, int column, int length) {
  if (viewSourceAction_->isChecked() && !stale_) source_->ShowLine(line, column, length);
}

bool FieldBookEditor::ConversionPending() const { return live_->Busy(); }

// A stale view's modified flag belongs to the book before, hence the first test.
bool FieldBookEditor::HasUnsavedEdits() const { return !stale_ && source_->document()->isModified(); }

bool FieldBookEditor::Editing() const { return source_->hasFocus() && viewSourceAction_->isChecked(); }

// A pane chosen from the View menu takes the keyboard.
void FieldBookEditor::ShowSource(bool visible) {
  setVisible(visible);
  if (!visible) return;
  if (stale_) FillSource();
  source_->setFocus();
}

void FieldBookEditor::FillSource() {
  stale_ = false;
  // ShowText changes the document and so reaches TextEdited, which returns early while this is
  // set.
  filling_ = true;  // showing a text is no edit: no conversion, no copy
  if (!book_.IsOpen()) {
    source_->ShowText({}, true, problems_);
    source_->setReadOnly(true);
    reason_->setText("Open a field book, or start one with File \u203a New.");
  } else {
    source_->ShowText(book_.OpenedText(), book_.Utf8(), problems_);
    source_->setReadOnly(!book_.ReadOnlyReason().isEmpty());
    reason_->setText(book_.ReadOnlyReason());
  }
  filling_ = false;
  reason_->setVisible(source_->isReadOnly());
  UpdateActions();
  UpdateEditActions();
}

QString FieldBookEditor::FieldBookText() const { return stale_ ? book_.OpenedText() : source_->Text(); }

void FieldBookEditor::TextEdited() {
  if (filling_ || source_->isReadOnly()) return;
  live_->EditMade();
  // The first keystroke after a pause is kept at once; the rest at the pause.
  if (!copyOnItsWay_ && source_->document()->isModified()) {
    KeepCopy(source_->Text());
    copyOnItsWay_ = true;
  }
}

void FieldBookEditor::KeepCopy(const QString& text) {
  // The writer is made here, on the calling thread, with its own text and stamp, so the job
  // touches neither the widget nor the session.
  copies_.Start([write = book_.RecoveryWriter(text)](const std::atomic<bool>&) -> std::function<void()> {
    write();
    return {};
  });
}

void FieldBookEditor::EditsGone() {
  // Cancelled before the copy is removed, so that a copy still queued does not bring the dropped
  // edits back.
  copies_.Cancel();
  copyOnItsWay_ = false;
  book_.DropRecoveryCopy();
}

void FieldBookEditor::UpdateActions() {
  if (book_.IsOpen()) {
    const bool editable = book_.ReadOnlyReason().isEmpty();
    saveFieldBookAction_->setEnabled(editable);
    saveFieldBookAsAction_->setEnabled(editable);
    // A new or imported book has no path yet, and so nothing to reload.
    reloadAction_->setEnabled(!book_.Path().empty());
  }
  emit TitleChanged();
}

void FieldBookEditor::UpdateEditActions() {
  const bool editable = Editing() && !source_->isReadOnly();
  undoAction_->setEnabled(editable && source_->document()->isUndoAvailable());
  redoAction_->setEnabled(editable && source_->document()->isRedoAvailable());
  cutAction_->setEnabled(editable && source_->textCursor().hasSelection());
  pasteAction_->setEnabled(editable);
  // Find changes no text, so it stays available in a read-only book.
  findAction_->setEnabled(Editing());
  emit EditStateChanged();
}

void FieldBookEditor::FindClick() {
  const std::optional<QString> text = dialogs_.AskTextToFind();
  if (!text) return;
  if (source_->find(*text)) return;
  QTextCursor start = source_->textCursor();
  start.movePosition(QTextCursor::Start);
  source_->setTextCursor(start);
  if (!source_->find(*text)) dialogs_.ShowMessage("\"" + *text + "\" is not in the field book.");
}

bool FieldBookEditor::ConfirmUnsavedEdits() {
  if (!HasUnsavedEdits()) return true;
  switch (dialogs_.AskAboutUnsavedEdits(book_.Name())) {
    // A save that fails or is cancelled returns false, which also stops the command that asked.
    case UnsavedEdits::Save: return SaveFieldBook();
    case UnsavedEdits::Discard: return true;
    case UnsavedEdits::Cancel: break;
  }
  return false;
}

bool FieldBookEditor::SaveFieldBookTo(const std::string& path) {
  // Asked only for the book's own file; another path has no earlier stamp to compare with.
  if (path == book_.Path() && book_.ChangedOnDisk()) {
    switch (dialogs_.AskAboutChangedFile(book_.Name())) {
      case ChangedOnDisk::Overwrite: break;
      // False because nothing was written: a caller waiting on ConfirmUnsavedEdits stops, and the
      // reload stands alone.
      case ChangedOnDisk::Reload: load_(book_.Path()); return false;
      case ChangedOnDisk::Cancel: return false;
    }
  }
  const Activity writing = Activity::Writing(TextFromBytes(path));
  const QString text = FieldBookText();
  std::string bytes, error;
  // Encoding comes before writing, so a text the book's form cannot hold leaves the file on disk
  // untouched.
  if (!book_.BytesFor(text, bytes, error)) {
    dialogs_.ShowError(TextFromBytes(error));
    return false;
  }
  if (!WriteFileAtomically(path, bytes, error)) {
    dialogs_.ShowError(CannotWriteMessage(path, error));
    return false;
  }
  // Takes the stamp of the file just written, so the watcher's signal for this very write finds no
  // change and shows no bar.
  book_.Saved(path, std::move(bytes), text);
  EditsGone();
  source_->document()->setModified(false);
  changedBar_->hide();
  WatchFile();
  // Called even though setModified may have done so: saving an unmodified book under a new name
  // changes the title without changing the modified flag.
  UpdateActions();
  return true;
}

bool FieldBookEditor::SaveFieldBook() {
  if (!book_.IsOpen()) return false;
  return book_.Path().empty() ? SaveFieldBookAs() : SaveFieldBookTo(book_.Path());
}

bool FieldBookEditor::SaveFieldBookAs() {
  if (!book_.IsOpen()) return false;
  const std::optional<QString> chosen = dialogs_.ChooseFieldBookToSave(book_.ProposedPath());
  return chosen && SaveFieldBookTo(BytesFromPath(*chosen));
}

// The document follows with the conversion of the empty text.
void FieldBookEditor::NewClick() {
  if (!ConfirmUnsavedEdits()) return;
  const Activity activity("Cannot start a new field book");
  live_->Cancel();
  EditsGone();
  origin_.reset();
  book_.StartNew();
  // Converted here and now, not through live_, so the document is already empty before the view is
  // filled.
  auto empty = std::make_shared<ConvertedText>();
  empty->outcome = empty->document.LoadText({}, "Untitled", options_());
  emit Converted(empty);
  stale_ = true;
  changedBar_->hide();
  WatchFile();
  if (viewSourceAction_->isChecked()) {
    // Setting an action that is already checked emits no toggle, so the view is filled directly;
    // in the other branch ShowSource fills it, as it is stale.
    FillSource();
    source_->setFocus();
  } else {
    viewSourceAction_->setChecked(true);
  }
}

void FieldBookEditor::ReloadClick() {
  if (book_.Path().empty() || !ConfirmUnsavedEdits()) return;
  load_(book_.Path());
}

void FieldBookEditor::WatchFile() {
  // Qt prints a warning when asked to remove an empty list.
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  if (!book_.Path().empty()) watcher_->addPath(TextFromBytes(book_.Path()));
}

void FieldBookEditor::FileChangedOnDisk() {
  WatchFile();  // a file replaced by a rename is watched no more
  // Filters out the editor's own saves and files merely touched.
  if (!book_.ChangedOnDisk()) return;
  changedText_->setText(QStringLiteral("%1 was changed by another program.").arg(book_.Name()));
  changedBar_->show();
}

void FieldBookEditor::OfferRecovery() {
  std::optional<LeftEdits> left = book_.TakeLeftEdits();
  if (!left) return;
  const EditsCopy& edits = left->edits;
  const Activity activity("Cannot recover the unsaved edits of " +
                          (edits.path.empty() ? QStringLiteral("Untitled") : TextFromBytes(edits.path)));
  // Edits go back only into the file they were made on: one that is gone,
  // or another file under its name, leaves them a new book.
  const bool asNewBook = edits.path.empty() || !StampOf(edits.path).SameFile(edits.file);
  if (!dialogs_.AskToRecover(edits.path.empty() ? QStringLiteral("Untitled") : TextFromBytes(edits.path), asNewBook)) {
    left->slot->Remove();
    return;
  }
  if (!asNewBook) load_(edits.path);
  // A load that failed leaves another path in the session; the edits then go into a new book
  // instead of over whatever is open.
  if (asNewBook || book_.Path() != edits.path) NewClick();
  // Fills a stale view first, so the insertion below replaces the right text.
  viewSourceAction_->setChecked(true);
  // Selecting everything makes the insertion one replacement, so a single Undo brings back the
  // file's text.
  source_->selectAll();
  source_->insertPlainText(QString::fromUtf8(edits.text.data(), static_cast<qsizetype>(edits.text.size())));
  // An edit like any other (undoable, converted, marked unsaved), kept in this window's copy before the old one goes.
  book_.RecoveryWriter(source_->Text())();
  // The writer above ran on this thread, unlike KeepCopy's, so its attempt is over before the old
  // slot is removed.
  left->slot->Remove();
}

}  // namespace kelvane
