#include "app/FieldBookSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/ByteText.h"
#include "files/AtomicFile.h"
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
    const int line = static_cast<int>(SplitIntoLines(openedBytes_).size()) + 1;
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
  return [folder = recoveryFolder_, target = RecoveryPath(), path = path_, text] {
    if (folder.isEmpty() || !QDir().mkpath(folder)) return;
    const QByteArray copy = path.toUtf8() + '\n' + text.toUtf8();
    std::string ignored;  // a copy that cannot be kept costs only the copy
    WriteFileAtomically(BytesFromPath(target), std::string_view(copy.constData(), copy.size()), ignored);
  };
}

void FieldBookSession::DropRecoveryCopy() const {
  if (!recoveryFolder_.isEmpty()) QFile::remove(RecoveryPath());
}

std::optional<RecoveredEdits> FieldBookSession::RecoveryCopy() const {
  QFile file(RecoveryPath());
  if (recoveryFolder_.isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray copy = file.readAll();
  const qsizetype end = copy.indexOf('\n');
  if (end < 0) return std::nullopt;
  return RecoveredEdits{QString::fromUtf8(copy.left(end)), QString::fromUtf8(copy.mid(end + 1))};
}

}  // namespace kelvane
