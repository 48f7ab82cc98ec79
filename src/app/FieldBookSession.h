#pragma once
// The field book open in the window: which file it is (its path as the
// system spells it, made absolute, and the file's stamp on disk), the form
// its file was written in, the bytes and text it had when opened or last
// saved, and the recovery copy of its unsaved edits, kept in a slot of the
// window's own so that it is offered again only once the window is gone.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "document/EditsCopy.h"
#include "document/FieldBook.h"
#include "files/FileStamp.h"

namespace kelvane {

class RecoverySlot;

// Unsaved edits that a window left behind when it ended, taken over from
// its slot: nothing else offers them while they are held.
struct LeftEdits {
  std::shared_ptr<RecoverySlot> slot;
  EditsCopy edits;
};

class FieldBookSession {
 public:
  // Recovery copies live in `recoveryFolder`; none are kept when it is empty.
  explicit FieldBookSession(std::string recoveryFolder);
  ~FieldBookSession();

  // A file was loaded from `path`: `bytes` as read, `endsAtNul` when a NUL ended them.
  void Opened(const std::string& path, std::string bytes, bool endsAtNul);
  // An empty, unnamed field book.
  void StartNew();
  // A field book written from another program's file, not saved yet: its
  // `bytes`, and the path a save offers first (the file's, made .txt).
  void Imported(const QString& proposedPath, std::string bytes);
  // The editor's text was written to `path` as `bytes`.
  void Saved(const std::string& path, std::string bytes, const QString& text);

  bool IsOpen() const { return open_; }
  // The absolute path, bytes as the system has them; empty for a new book.
  const std::string& Path() const { return path_; }
  // The file's name, or the name a save offers for an imported book, or "Untitled" for a new book.
  QString Name() const;
  // Where a save offers to write a book that has no file yet; empty for a new book.
  const QString& ProposedPath() const { return proposedPath_; }
  bool Utf8() const { return form_.utf8; }
  // The text the editor shows for the book as opened or last saved.
  const QString& OpenedText() const { return openedText_; }
  // Why the book cannot be edited here, or empty.
  const QString& ReadOnlyReason() const { return readOnlyReason_; }
  // Another program changed the file since it was opened or last saved
  // (what it holds differs from what was read or written). A file that is
  // gone has not changed: saving makes it again.
  bool ChangedOnDisk();

  // The bytes to save for `text`: the file's own bytes when the text is
  // unchanged, else the text in the file's form. False when the form's
  // encoding cannot hold the text; `error` says where.
  bool BytesFor(const QString& text, std::string& bytes, std::string& error) const;
  // The bytes of `text` for a load in memory: as a save would write them, with '?' where it could not.
  std::string LoadBytesFor(const QString& text) const;

  // What keeps `text` as the book's unsaved edits, replacing the last copy:
  // taken on the window's thread, to run on any thread.
  std::function<void()> RecoveryWriter(const QString& text);
  // The edits are saved or gone: the copy goes.
  void DropRecoveryCopy();
  // The window ends with nothing unsaved: its slot goes.
  void CloseRecovery();
  // Edits left by a window that is gone, taken over; nothing when there are none.
  std::optional<LeftEdits> TakeLeftEdits();

 private:
  std::string recoveryFolder_;
  std::shared_ptr<RecoverySlot> slot_;  // made at the first copy
  bool open_ = false;
  std::string path_;
  QString proposedPath_;
  FileStamp stamp_;
  FieldBookForm form_;
  std::string openedBytes_;
  QString openedText_;
  QString readOnlyReason_;
};

}  // namespace kelvane
