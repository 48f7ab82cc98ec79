#pragma once
// Reading back an exported stereonet's SVG document.

#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <map>
#include <string>

namespace kelvane {

// The number of elements of each class in an SVG document, with a test
// failure when the document is not well-formed XML.
inline std::map<std::string, int> CountSvgClasses(const std::string& svg) {
  std::map<std::string, int> counts;
  QXmlStreamReader reader(QByteArray::fromStdString(svg));
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.attributes().hasAttribute("class"))
      ++counts[reader.attributes().value("class").toString().toStdString()];
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << " at line " << reader.lineNumber();
  return counts;
}

}  // namespace kelvane
