#pragma once
// The menu items of the window and the editor, made one way: text, a name
// for tests and tools, and a shortcut or a check mark.

#include <QAction>
#include <QKeySequence>

namespace kelvane {

// An item named `name`, owned by `owner`: a window, an editor, or the group
// of radio items it marks one of.
QAction* MenuItem(QObject* owner, const char* name, const QString& text, const QKeySequence& key = {});

// An item with a check mark, set or not.
QAction* CheckItem(QObject* owner, const char* name, const QString& text, bool checked);

}  // namespace kelvane
