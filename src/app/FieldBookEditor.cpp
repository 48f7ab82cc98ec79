#include "app/FieldBookEditor.h"

#include <QApplication>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "app/Activity.h"
#include "app/ByteText.h"
#include "app/LiveConversion.h"
#include "app/MenuItems.h"
#include "app/SourceEditor.h"
#include "files/AtomicFile.h"

namespace kelvane {

namespace {
// Where unsaved edits outlive a crash unless the host names another folder.
QString DefaultRecoveryFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/kelvane/recovery";
}
}  // namespace

FieldBookEditor::FieldBookEditor(UserDialogs& dialogs, const ProblemList& problems, std::function<Options()> options,
                                 std::function<void(const QString& path)> load, const QString& recoveryFolder,
                                 QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      options_(std::move(options)),
      load_(std::move(load)),
      book_(recoveryFolder.isEmpty() ? DefaultRecoveryFolder() : recoveryFolder) {
  setObjectName("SourcePane");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  reason_ = new QLabel(this);
  reason_->setWordWrap(true);
  reason_->hide();
  column->addWidget(reason_);
  source_ = new SourceEditor(problems, this);
  column->addWidget(source_, 1);
  CreateActions();

  live_ = new LiveConversion(
      [this] {
        const QString text = source_->Text();
        ConversionRequest request{book_.LoadBytesFor(text), BytesFromPath(book_.Name()), options_(), {}, origin_};
        // The recovery copy is written on the worker, so typing never waits on a disk.
        request.alongside = book_.RecoveryWriter(text);
        return request;
      },
      this);
  connect(live_, &LiveConversion::Converted, this, &FieldBookEditor::Converted);
  connect(source_, &QPlainTextEdit::textChanged, this, [this] {
    if (!source_->isReadOnly()) live_->EditMade();
  });
  connect(source_->document(), &QTextDocument::modificationChanged, this, &FieldBookEditor::UpdateActions);
  for (auto signal : {&QPlainTextEdit::undoAvailable, &QPlainTextEdit::redoAvailable, &QPlainTextEdit::copyAvailable})
    connect(source_, signal, this, &FieldBookEditor::UpdateEditActions);
  connect(qApp, &QApplication::focusChanged, this, &FieldBookEditor::UpdateEditActions);
  UpdateEditActions();
}

// Nothing may call back into the editor while its parts go: focus moves as
// widgets are destroyed.
FieldBookEditor::~FieldBookEditor() {
  for (QObject* sender : std::initializer_list<QObject*>{qApp, source_, source_->document(), live_})
    sender->disconnect(this);
}

void FieldBookEditor::CreateActions() {
  newAction_ = MenuItem(this, "New", "&New", QKeySequence::New);
  saveFieldBookAction_ =
      MenuItem(this, "SaveFieldBook", "Save Field &Book", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  saveFieldBookAsAction_ = MenuItem(this, "SaveFieldBookAs", "Save Field Book &As...");
  reloadAction_ = MenuItem(this, "Reload", "&Reload", QKeySequence(Qt::Key_F5));
  viewSourceAction_ = CheckItem(this, "ViewSource", "S&ource", false);
  connect(newAction_, &QAction::triggered, this, &FieldBookEditor::NewClick);
  connect(saveFieldBookAction_, &QAction::triggered, this, &FieldBookEditor::SaveFieldBook);
  connect(saveFieldBookAsAction_, &QAction::triggered, this, &FieldBookEditor::SaveFieldBookAs);
  connect(reloadAction_, &QAction::triggered, this, &FieldBookEditor::ReloadClick);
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

void FieldBookEditor::FileLoaded(const QString& path, std::string bytes, bool endsAtNul) {
  live_->Cancel();
  origin_.reset();
  book_.Opened(path, std::move(bytes), endsAtNul);
  stale_ = true;
  if (viewSourceAction_->isChecked()) FillSource();
  UpdateActions();
}

void FieldBookEditor::FileImported(const QString& proposedPath, std::string bytes,
                                   std::shared_ptr<const ForeignOrigin> origin) {
  live_->Cancel();
  origin_ = std::move(origin);
  book_.Imported(proposedPath, std::move(bytes));
  stale_ = true;
  if (viewSourceAction_->isChecked()) FillSource();
  UpdateActions();
}

void FieldBookEditor::StopConverting() { live_->Cancel(); }

void FieldBookEditor::ProblemsChanged() { source_->ProblemsChanged(); }

void FieldBookEditor::ShowLine(int line, int column) {
  if (viewSourceAction_->isChecked()) source_->ShowLine(line, column);
}

bool FieldBookEditor::ConversionPending() const { return live_->Busy(); }

bool FieldBookEditor::HasUnsavedEdits() const { return !stale_ && source_->document()->isModified(); }

bool FieldBookEditor::Editing() const { return source_->hasFocus() && viewSourceAction_->isChecked(); }

void FieldBookEditor::ShowSource(bool visible) {
  setVisible(visible);
  if (visible && stale_) FillSource();
}

void FieldBookEditor::FillSource() {
  stale_ = false;
  if (!book_.IsOpen()) {
    source_->ShowText({}, true);
    source_->setReadOnly(true);
    reason_->setText("Open a field book, or start one with File \u203a New.");
  } else {
    source_->ShowText(book_.OpenedText(), book_.Utf8());
    source_->setReadOnly(!book_.ReadOnlyReason().isEmpty());
    reason_->setText(book_.ReadOnlyReason());
  }
  live_->Cancel();  // the text shown is the one converted
  reason_->setVisible(source_->isReadOnly());
  UpdateActions();
}

QString FieldBookEditor::FieldBookText() const { return stale_ ? book_.OpenedText() : source_->Text(); }

void FieldBookEditor::UpdateActions() {
  if (book_.IsOpen()) {
    const bool editable = book_.ReadOnlyReason().isEmpty();
    saveFieldBookAction_->setEnabled(editable);
    saveFieldBookAsAction_->setEnabled(editable);
    reloadAction_->setEnabled(!book_.Path().isEmpty());
  }
  emit TitleChanged();
}

void FieldBookEditor::UpdateEditActions() {
  const bool editable = Editing() && !source_->isReadOnly();
  undoAction_->setEnabled(editable && source_->document()->isUndoAvailable());
  redoAction_->setEnabled(editable && source_->document()->isRedoAvailable());
  cutAction_->setEnabled(editable && source_->textCursor().hasSelection());
  pasteAction_->setEnabled(editable);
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
    case UnsavedEdits::Save: return SaveFieldBook();
    case UnsavedEdits::Discard: book_.DropRecoveryCopy(); return true;
    case UnsavedEdits::Cancel: break;
  }
  return false;
}

bool FieldBookEditor::SaveFieldBookTo(const QString& path) {
  const Activity writing = Activity::Writing(path);
  const QString text = FieldBookText();
  std::string bytes, error;
  if (!book_.BytesFor(text, bytes, error)) {
    dialogs_.ShowError(TextFromBytes(error));
    return false;
  }
  if (!WriteFileAtomically(BytesFromPath(path), bytes, error)) {
    dialogs_.ShowError(CannotWriteMessage(BytesFromPath(path), error));
    return false;
  }
  live_->Cancel();
  book_.Saved(path, std::move(bytes), text);
  book_.DropRecoveryCopy();
  source_->document()->setModified(false);
  UpdateActions();
  return true;
}

bool FieldBookEditor::SaveFieldBook() {
  if (!book_.IsOpen()) return false;
  return book_.Path().isEmpty() ? SaveFieldBookAs() : SaveFieldBookTo(book_.Path());
}

bool FieldBookEditor::SaveFieldBookAs() {
  if (!book_.IsOpen()) return false;
  const std::optional<QString> chosen = dialogs_.ChooseFieldBookToSave(book_.ProposedPath());
  return chosen && SaveFieldBookTo(*chosen);
}

// The document follows with the conversion of the empty text.
void FieldBookEditor::NewClick() {
  if (!ConfirmUnsavedEdits()) return;
  const Activity activity("Cannot start a new field book");
  live_->Cancel();
  origin_.reset();
  book_.StartNew();
  auto empty = std::make_shared<ConvertedText>();
  empty->outcome = empty->document.LoadText({}, {}, options_());
  emit Converted(empty);
  stale_ = true;
  viewSourceAction_->setChecked(true);
  FillSource();
  source_->setFocus();
}

void FieldBookEditor::ReloadClick() {
  if (book_.Path().isEmpty() || !ConfirmUnsavedEdits()) return;
  load_(book_.Path());
}

void FieldBookEditor::OfferRecovery() {
  const std::optional<RecoveredEdits> edits = book_.RecoveryCopy();
  if (!edits) return;
  const QString name = edits->path.isEmpty() ? QStringLiteral("Untitled") : edits->path;
  if (!dialogs_.AskToRecover(name)) {
    book_.DropRecoveryCopy();
    return;
  }
  const Activity activity("Cannot recover the unsaved edits of " + name);
  if (edits->path.isEmpty()) {
    NewClick();
  } else {
    load_(edits->path);
    if (book_.Path() != edits->path) NewClick();  // the file is gone: the edits become a new book
    viewSourceAction_->setChecked(true);
  }
  source_->selectAll();
  source_->insertPlainText(edits->text);  // an edit like any other: undoable, converted, marked unsaved
}

}  // namespace kelvane
