#include "app/ByteText.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace kelvane {

QString TextFromBytes(std::string_view bytes) {
  const auto size = static_cast<qsizetype>(bytes.size());
  const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return QString::fromLatin1(bytes.data(), size);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(QByteArrayView(bytes.data(), size));
  return utf8.hasError() ? QString::fromLatin1(bytes.data(), size) : text;
}

std::string BytesFromPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace kelvane
