/*
 * Remembers what the open book's file held when last read or written, and judges edits, saves and
 * outside changes against it. Opening, starting and saving reset path, stamp, bytes and text
 * together, since the comparisons rely on them describing one moment. The recovery slot is made at
 * the first copy and outlives single copies until recovery is closed.
 */
#include "app/FieldBookSession.h"

#include <QFileInfo>

#include "app/ByteText.h"
#include "document/FaultDocument.h"
#include "document/Problems.h"
#include "files/FileReading.h"
#include "files/RecoveryFolder.h"

namespace kelvane {

FieldBookSession::FieldBookSession(std::string recoveryFolder) : recoveryFolder_(std::move(recoveryFolder)) {}

FieldBookSession::~FieldBookSession() = default;

void FieldBookSession::Opened(const std::string& path, std::string bytes, bool endsAtNul) {
  open_ = true;
  path_ = AbsolutePath(path);
  proposedPath_.clear();
  stamp_ = StampOf(path_);
  form_ = FormOf(bytes);
  // Decoded before the bytes are moved away on the next line; from there on only openedBytes_ may
  // be read.
  openedText_ = QString::fromUtf8(EditorText(bytes, form_));
  openedBytes_ = std::move(bytes);
  readOnlyReason_.clear();
  if (endsAtNul) {
    const int line = PositionAfter(openedBytes_).line;
    readOnlyReason_ = QStringLiteral("This file holds a NUL byte on line %1, which ends the text a load reads; it is "
                                     "shown up to there and cannot be edited here.")
                          .arg(line);
  }
}

void FieldBookSession::StartNew() {
  open_ = true;
  path_.clear();
  proposedPath_.clear();
  stamp_ = {};
  form_ = FieldBookForm{};
  openedBytes_.clear();
  openedText_.clear();
  readOnlyReason_.clear();
}

void FieldBookSession::Imported(const QString& proposedPath, std::string bytes) {
  Opened({}, std::move(bytes), false);
  // Set after Opened, which clears it.
  proposedPath_ = proposedPath;
}

void FieldBookSession::Saved(const std::string& path, std::string bytes, const QString& text) {
  path_ = AbsolutePath(path);
  proposedPath_.clear();
  stamp_ = StampOf(path_);
  openedBytes_ = std::move(bytes);
  // Kept as the pair of openedBytes_: BytesFor returns those bytes whenever the text equals this
  // one.
  openedText_ = text;
}

QString FieldBookSession::Name() const {
  if (!path_.empty()) return TextFromBytes(FileNameOf(path_));
  return proposedPath_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(proposedPath_).fileName();
}

bool FieldBookSession::ChangedOnDisk() {
  if (path_.empty()) return false;
  const FileStamp now = StampOf(path_);
  if (!now.exists || now == stamp_) return false;
  // Touched, or written again with the same bytes, is no change.
  const InputText input = ReadTextFile(path_, MaximumLines + 1);
  // A file that can no longer be read counts as changed.
  if (input.outcome != InputText::Outcome::Read || input.text != openedBytes_) return true;
  // Takes the new stamp, so the next call need not read the file again.
  stamp_ = now;
  return false;
}

bool FieldBookSession::BytesFor(const QString& text, std::string& bytes, std::string& error) const {
  // An untouched file is written back byte for byte, without a round trip through the encoder. A
  // book without a path is encoded even when unchanged.
  if (text == openedText_ && !path_.empty()) {
    bytes = openedBytes_;
    return true;
  }
  return EncodeFieldBook(text.toUtf8().toStdString(), form_, bytes, error);
}

std::string FieldBookSession::LoadBytesFor(const QString& text) const {
  std::string bytes, error;
  EncodeFieldBook(text.toUtf8().toStdString(), form_, bytes, error);
  return bytes;
}

std::function<void()> FieldBookSession::RecoveryWriter(const QString& text) {
  if (!slot_ && !recoveryFolder_.empty()) slot_ = RecoverySlot::Create(recoveryFolder_);
  if (!slot_) return [] {};  // a copy that cannot be kept costs only the copy
  // Everything is captured by value, so the writer stays valid when the book changes or the slot
  // is let go. The ticket is drawn now, in the order of the edits, not when the write runs.
  return [slot = slot_, ticket = slot_->Ticket(), path = path_, file = stamp_, text] {
    slot->Write(ticket, CopyBytes({path, file, text.toUtf8().toStdString()}));
  };
}

void FieldBookSession::DropRecoveryCopy() {
  if (slot_) slot_->RemoveCopy();
}

void FieldBookSession::CloseRecovery() {
  if (slot_) slot_->Remove();
  // A later copy makes a fresh slot.
  slot_.reset();
}

std::optional<LeftEdits> FieldBookSession::TakeLeftEdits() {
  if (recoveryFolder_.empty()) return std::nullopt;
  // A copy that is no such copy is dropped, and the next one tried (a few, not forever).
  for (int tried = 0; tried < 16; ++tried) {
    std::shared_ptr<RecoverySlot> slot = RecoverySlot::TakeOrphan(recoveryFolder_);
    if (!slot) break;
    const std::optional<std::string> bytes = slot->Read();
    std::optional<EditsCopy> edits = bytes ? ReadEditsCopy(*bytes) : std::nullopt;
    // The slot goes to the caller, who removes it once the edits are refused or restored.
    if (edits) return LeftEdits{std::move(slot), std::move(*edits)};
    slot->Remove();
  }
  return std::nullopt;
}

}  // namespace kelvane
