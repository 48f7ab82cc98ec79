#pragma once
// The field book beside the grid: the source pane with the book's text, the
// conversion of each edit, the recovery copy of unsaved edits, and the
// commands New, Save Field Book (As...), Reload, Undo, Redo, Cut, Paste and
// Find. It knows no window. It hears of a load (FileLoaded), hands every
// conversion of its text over (Converted), asks before unsaved edits go
// (ConfirmUnsavedEdits), and has files loaded through the function it is
// given, so that Reload and recovery run the same load as Open.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/FieldBookSession.h"
#include "app/UserDialogs.h"
#include "document/Problems.h"
#include "records/Options.h"

class QAction;
class QLabel;

namespace kelvane {

class LiveConversion;
class SourceEditor;
struct ConvertedText;

class FieldBookEditor : public QWidget {
  Q_OBJECT
 public:
  // `problems` is the list of the document that the conversions go to, read
  // again at each ProblemsChanged; `options` gives the options a conversion
  // runs under; `load` loads a file as Open does, and tells FileLoaded when
  // it succeeds. Unsaved edits are kept in `recoveryFolder`, by default in the
  // user's data folder.
  FieldBookEditor(UserDialogs& dialogs, const ProblemList& problems, std::function<Options()> options,
                  std::function<void(const QString& path)> load, const QString& recoveryFolder,
                  QWidget* parent = nullptr);
  ~FieldBookEditor() override;

  // A file was loaded: `bytes` as read, `endsAtNul` when a NUL ended them.
  void FileLoaded(const QString& path, std::string bytes, bool endsAtNul);
  // Another program's file was read: the field book written from it, unsaved,
  // which a save offers to write to `proposedPath`; `origin` places its problems in that file.
  void FileImported(const QString& proposedPath, std::string bytes, std::shared_ptr<const ForeignOrigin> origin);
  // Whether unsaved edits may go: saved or discarded at the person's word. False to cancel.
  bool ConfirmUnsavedEdits();
  // At start: offers the unsaved edits a crash left behind.
  void OfferRecovery();
  // Drops the conversion that waits or runs: the edits are going.
  void StopConverting();
  // The document's problem list is new: underline again.
  void ProblemsChanged();
  // Puts the cursor at 1-based `line` and byte `column`, where the text is shown.
  void ShowLine(int line, int column);

  // An edit waits for its conversion, or one runs.
  bool ConversionPending() const;
  // Edits in the text that no file holds.
  bool HasUnsavedEdits() const;
  // The source view has the keyboard: the Edit menu acts on the text.
  bool Editing() const;
  const FieldBookSession& Book() const { return book_; }
  SourceEditor* Source() const { return source_; }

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
  void NewClick();
  // Save Field Book (As...): false when cancelled or failed.
  bool SaveFieldBook();
  bool SaveFieldBookAs();
  // Writes the text to `path`, replacing a file atomically. False after an error box.
  bool SaveFieldBookTo(const QString& path);
  void ReloadClick();
  void FindClick();
  // Shown or hidden: filled with the book's text when first shown after a load.
  void ShowSource(bool visible);
  void FillSource();
  void UpdateActions();
  void UpdateEditActions();
  // The source view's text, or the book's text as opened while the view was never filled.
  QString FieldBookText() const;

  UserDialogs& dialogs_;
  std::function<Options()> options_;
  std::function<void(const QString& path)> load_;
  FieldBookSession book_;
  std::shared_ptr<const ForeignOrigin> origin_;  // of an imported book, for its conversions
  QLabel* reason_;
  SourceEditor* source_;
  bool stale_ = false;  // a load came while the source view was hidden
  LiveConversion* live_;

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
