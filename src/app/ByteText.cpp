/*
 * Converts between the bytes of files and paths and the text of the screen, and builds the message
 * for a failed save from these conversions.
 */
#include "app/ByteText.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

#include "files/FileReading.h"

namespace kelvane {

QString TextFromBytes(std::string_view bytes) {
  const auto size = static_cast<qsizetype>(bytes.size());
  // Below 0x80 Latin-1 and UTF-8 agree, so plain ASCII skips the decoder. The cast matters where
  // char is signed: byte 0xC3 would be negative and pass as ASCII.
  const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return QString::fromLatin1(bytes.data(), size);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(QByteArrayView(bytes.data(), size));
  return utf8.hasError() ? QString::fromLatin1(bytes.data(), size) : text;
}

std::string LineBytes(const QString& line, bool utf8) {
  return utf8 ? line.toUtf8().toStdString() : line.toLatin1().toStdString();
}

// Adds up encoded lengths until the offset is reached. In "aéb" as UTF-8, offset 3 gives position
// 2; offset 2, inside the é, also gives 2, the next character.
int PositionOfByte(const QString& line, std::size_t offset, bool utf8) {
  std::size_t bytes = 0;
  for (int position = 0; position < line.size(); ++position) {
    if (bytes >= offset) return position;
    const char16_t c = line.at(position).unicode();
    if (!utf8 || c < 0x80) {
      bytes += 1;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (QChar::isHighSurrogate(c) && position + 1 < line.size()) {
      // A surrogate pair is two positions in the QString but one four-byte character, so both are
      // passed together.
      bytes += 4;
      ++position;
    } else {
      bytes += 3;
    }
  }
  return static_cast<int>(line.size());
}

std::string BytesFromPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString CannotWriteMessage(const std::string& path) { return "Cannot write the file " + TextFromBytes(FileNameOf(path)); }

QString CannotWriteMessage(const std::string& path, std::string_view reason) {
  return CannotWriteMessage(path) + ": " + TextFromBytes(reason);
}

}  // namespace kelvane
