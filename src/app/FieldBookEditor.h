#pragma once
// The field book beside the grid: the source pane with the book's text, the
// conversion of each edit, the recovery copy of unsaved edits, the watch on
// the book's file, and the commands New, Save Field Book (As...), Reload,
// Undo, Redo, Cut, Paste and Find. It knows no window. It hears of a load
// (FileLoaded) and of each new problem list (ProblemsChanged), hands every
// conversion of its text over (Converted), asks before unsaved edits go
// (ConfirmUnsavedEdits), and has files loaded through the function it is
// given, so that Reload and recovery run the same load as Open.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/FieldBookSession.h"
#include "app/LatestJob.h"
#include "app/UserDialogs.h"
#include "document/Problems.h"
#include "records/Options.h"

class QAction;
class QFileSystemWatcher;
class QLabel;

namespace kelvane {

class LiveConversion;
class SourceEditor;
struct ConvertedText;

class FieldBookEditor : public QWidget {
  Q_OBJECT
 public:
  // `options` gives the options a conversion runs under; `load` loads a
  // file (its path's bytes) as Open does, and tells FileLoaded when it
  // succeeds. Unsaved edits are kept in `recoveryFolder`, by default in the
  // user's data folder.
  FieldBookEditor(UserDialogs& dialogs, std::function<Options()> options,
                  std::function<void(const std::string& path)> load, const QString& recoveryFolder,
                  QWidget* parent = nullptr);
  // With nothing unsaved the window's recovery slot goes; unsaved edits stay
  // in their copy, as after a crash.
  ~FieldBookEditor() override;

  // A file was loaded from `path`: `bytes` as read, `endsAtNul` when a NUL
  // ended them, `problems` those of that text. The edits it replaces are gone.
  void FileLoaded(const std::string& path, std::string bytes, bool endsAtNul,
                  std::shared_ptr<const ProblemList> problems);
  // Another program's file was read into a field book of `bytes`, not saved
  // yet, which a save offers to write to `proposedPath`; `origin` places its
  // problems in that file; `problems` those of the book's text.
  void FileImported(const QString& proposedPath, std::string bytes, std::shared_ptr<const ForeignOrigin> origin,
                    std::shared_ptr<const ProblemList> problems);
  // Whether unsaved edits may go: saved or discarded at the person's word.
  // False to cancel. Discarded edits stay, with their copy, until they are
  // replaced: a command cancelled after the question loses nothing.
  bool ConfirmUnsavedEdits();
  // At start: offers the unsaved edits that a window which is gone left behind.
  void OfferRecovery();
  // The window closes, its question about unsaved edits answered: the edits go, and their copy with them.
  void Closing();
  // The document's problem list is new: underline again.
  void ProblemsChanged(std::shared_ptr<const ProblemList> problems);
  // Shows 1-based `line`, with its bytes [column, column + length) selected
  // (the cursor at `column` when `length` is 0), where the text is shown.
  void ShowLine(int line, int column, int length);

  // An edit waits for its conversion, or one runs.
  bool ConversionPending() const;
  // Edits in the text that no file holds.
  bool HasUnsavedEdits() const;
  // The source view has the keyboard: the Edit menu acts on the text.
  bool Editing() const;
  const FieldBookSession& Book() const { return book_; }
  SourceEditor* Source() const { return source_; }
  // The bar that says the book's file was changed by another program.
  QWidget* ChangedBar() const { return changedBar_; }
  // A recovery copy is being written.
  bool KeepingCopy() const { return copies_.Busy(); }

  // The items for the window's menus.
  QAction* NewAction() const { return newAction_; }
  QAction* SaveFieldBookAction() const { return saveFieldBookAction_; }
  QAction* SaveFieldBookAsAction() const { return saveFieldBookAsAction_; }
  QAction* ReloadAction() const { return reloadAction_; }
  QAction* ViewSourceAction() const { return viewSourceAction_; }
  QAction* UndoAction() const { return undoAction_; }
  QAction* RedoAction() const { return redoAction_; }
  QAction* CutAction() const { return cutAction_; }
  QAction* PasteAction() const { return pasteAction_; }
  QAction* FindAction() const { return findAction_; }

  // Save Field Book (As...): false when cancelled or failed.
  bool SaveFieldBook();
  bool SaveFieldBookAs();

 signals:
  // A conversion of the text, for the document: after an edit's pause, and
  // the empty one of New.
  void Converted(std::shared_ptr<kelvane::ConvertedText> result);
  // The book's name or its unsaved mark changed.
  void TitleChanged();
  // The focus moved, or what can be undone, redone or copied changed.
  void EditStateChanged();

 private:
  void CreateActions();
  QWidget* CreateChangedBar();
  void NewClick();
  // Writes the text to `path` (bytes), replacing a file atomically. False after an error box.
  bool SaveFieldBookTo(const std::string& path);
  void ReloadClick();
  void FindClick();
  // Shown or hidden: filled with the book's text when first shown after a load.
  void ShowSource(bool visible);
  void FillSource();
  void UpdateActions();
  void UpdateEditActions();
  // The source view's text, or the book's text as opened while the view was never filled.
  QString FieldBookText() const;
  // The text changed by an edit: its copy is written at once when none is on its way.
  void TextEdited();
  void KeepCopy(const QString& text);
  // The edits are replaced (a load, New) or saved: their copy goes.
  void EditsGone();
  // The book's file as the watch sees it: a change by another program is offered for reloading.
  void ShowBook(std::shared_ptr<const ProblemList> problems);
  void WatchFile();
  void FileChangedOnDisk();

  UserDialogs& dialogs_;
  std::function<Options()> options_;
  std::function<void(const std::string& path)> load_;
  FieldBookSession book_;
  QLabel* reason_;
  SourceEditor* source_;
  bool stale_ = false;  // a load came while the source view was hidden
  bool filling_ = false;  // the view is being given a text
  std::shared_ptr<const ProblemList> problems_;
  std::shared_ptr<const ForeignOrigin> origin_;  // of an imported book, for its conversions
  LiveConversion* live_;
  LatestJob copies_{QStringLiteral("Cannot keep a copy of the unsaved edits")};  // written off the window's thread, in order
  bool copyOnItsWay_ = false;  // one was taken since the last pause
  QFileSystemWatcher* watcher_;
  QWidget* changedBar_;
  QLabel* changedText_;

  QAction* newAction_;
  QAction* saveFieldBookAction_;
  QAction* saveFieldBookAsAction_;
  QAction* reloadAction_;
  QAction* viewSourceAction_;
  QAction* undoAction_;
  QAction* redoAction_;
  QAction* cutAction_;
  QAction* pasteAction_;
  QAction* findAction_;
};

}  // namespace kelvane
