#include "app/FieldBookSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/ByteText.h"
#include "document/Problems.h"
#include "files/PrivateFile.h"
#include "records/TextLines.h"

namespace kelvane {

namespace {
// The recovery copy: the field book's path on its first line, then the text (UTF-8).
constexpr const char* RecoveryFileName = "unsaved-field-book.txt";
}  // namespace

FieldBookSession::FieldBookSession(QString recoveryFolder) : recoveryFolder_(std::move(recoveryFolder)) {}

void FieldBookSession::Opened(const QString& path, std::string bytes, bool endsAtNul) {
  open_ = true;
  path_ = path;
  proposedPath_.clear();
  form_ = FormOf(bytes);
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
  form_ = FieldBookForm{};
  openedBytes_.clear();
  openedText_.clear();
  readOnlyReason_.clear();
}

void FieldBookSession::Imported(const QString& proposedPath, std::string bytes) {
  Opened({}, std::move(bytes), false);
  proposedPath_ = proposedPath;
}

void FieldBookSession::Saved(const QString& path, std::string bytes, const QString& text) {
  path_ = path;
  proposedPath_.clear();
  openedBytes_ = std::move(bytes);
  openedText_ = text;
}

QString FieldBookSession::Name() const {
  if (!path_.isEmpty()) return QFileInfo(path_).fileName();
  return proposedPath_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(proposedPath_).fileName();
}

bool FieldBookSession::BytesFor(const QString& text, std::string& bytes, std::string& error) const {
  if (text == openedText_ && !path_.isEmpty()) {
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

QString FieldBookSession::RecoveryPath() const { return QDir(recoveryFolder_).filePath(RecoveryFileName); }

std::function<void()> FieldBookSession::RecoveryWriter(const QString& text) const {
  return [folder = recoveryFolder_, path = path_, text] {
    if (folder.isEmpty()) return;
    const QByteArray copy = path.toUtf8() + '\n' + text.toUtf8();
    // The edits are as private as the field book may be; a copy that cannot be kept costs only the copy.
    WritePrivateFile(BytesFromPath(folder), RecoveryFileName, std::string_view(copy.constData(), copy.size()));
  };
}

void FieldBookSession::DropRecoveryCopy() const {
  if (!recoveryFolder_.isEmpty()) QFile::remove(RecoveryPath());
}

std::optional<RecoveredEdits> FieldBookSession::RecoveryCopy() const {
  if (recoveryFolder_.isEmpty()) return std::nullopt;
  const std::optional<std::string> copy = ReadPrivateFile(BytesFromPath(recoveryFolder_), RecoveryFileName);
  const std::size_t end = copy ? copy->find('\n') : std::string::npos;
  if (end == std::string::npos) return std::nullopt;
  return RecoveredEdits{QString::fromUtf8(copy->data(), static_cast<qsizetype>(end)),
                        QString::fromUtf8(copy->data() + end + 1, static_cast<qsizetype>(copy->size() - end - 1))};
}

}  // namespace kelvane
