#pragma once
// The field book open in the window: where it lives, the form its file
// was written in, the bytes and text it had when opened or last saved,
// and the recovery copy of unsaved edits that outlives a crash.

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "document/FieldBook.h"

namespace kelvane {

struct RecoveredEdits {
  QString path;  // the field book the edits belong to; empty for a new one
  QString text;
};

class FieldBookSession {
 public:
  // Recovery copies live in `recoveryFolder`.
  explicit FieldBookSession(QString recoveryFolder);

  // A file was loaded: `bytes` as read, `endsAtNul` when a NUL ended them.
  void Opened(const QString& path, std::string bytes, bool endsAtNul);
  // An empty, unnamed field book.
  void StartNew();
  // A field book written from another program's file, not saved yet: its
  // `bytes`, and the path a save offers first (the file's, made .txt).
  void Imported(const QString& proposedPath, std::string bytes);
  // The editor's text was written to `path` as `bytes`.
  void Saved(const QString& path, std::string bytes, const QString& text);

  bool IsOpen() const { return open_; }
  const QString& Path() const { return path_; }
  // The file's name, or the name a save offers for an imported book, or "Untitled" for a new book.
  QString Name() const;
  // Where a save offers to write a book that has no file yet; empty for a new book.
  const QString& ProposedPath() const { return proposedPath_; }
  bool Utf8() const { return form_.utf8; }
  // The text the editor shows for the book as opened or last saved.
  const QString& OpenedText() const { return openedText_; }
  // Why the book cannot be edited here, or empty.
  const QString& ReadOnlyReason() const { return readOnlyReason_; }

  // The bytes to save for `text`: the file's own bytes when the text is
  // unchanged, else the text in the file's form. False when the form's
  // encoding cannot hold the text; `error` says where.
  bool BytesFor(const QString& text, std::string& bytes, std::string& error) const;
  // The bytes of `text` for a load in memory: as a save would write them, with '?' where it could not.
  std::string LoadBytesFor(const QString& text) const;

  // What keeps `text` as the unsaved edits of this book, replacing the last
  // copy: to run on any thread.
  std::function<void()> RecoveryWriter(const QString& text) const;
  void DropRecoveryCopy() const;
  // Edits kept when the program last ended without saving or discarding them.
  std::optional<RecoveredEdits> RecoveryCopy() const;

 private:
  QString RecoveryPath() const;

  QString recoveryFolder_;
  bool open_ = false;
  QString path_;
  QString proposedPath_;
  FieldBookForm form_;
  std::string openedBytes_;
  QString openedText_;
  QString readOnlyReason_;
};

}  // namespace kelvane
