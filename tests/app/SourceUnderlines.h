#pragma once
// The wave underlines the source view shows, for the tests: every one in
// the whole text once the view has formatted all its lines.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <tuple>

#include "app/SourceEditor.h"

namespace kelvane {

// (line, first position, last position) of every underline, in line order.
using Underline = std::tuple<int, int, int>;

inline QList<Underline> AllUnderlines(SourceEditor* source) {
  EXPECT_TRUE(QTest::qWaitFor([source] { return !source->Formatting(); }, 20000));
  QList<Underline> underlines;
  for (int line = 1; line <= source->document()->blockCount(); ++line)
    for (const auto& [first, last] : source->UnderlinesOn(line)) underlines.append({line, first, last});
  return underlines;
}

}  // namespace kelvane
