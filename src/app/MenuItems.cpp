/*
 * Makes the actions for menus; a check item is a plain item without a shortcut that is then made
 * checkable and set.
 */
#include "app/MenuItems.h"

namespace kelvane {

QAction* MenuItem(QObject* owner, const char* name, const QString& text, const QKeySequence& key) {
  auto* action = new QAction(text, owner);
  action->setObjectName(name);
  action->setShortcut(key);
  return action;
}

QAction* CheckItem(QObject* owner, const char* name, const QString& text, bool checked) {
  QAction* action = MenuItem(owner, name, text);
  action->setCheckable(true);
  action->setChecked(checked);
  return action;
}

}  // namespace kelvane
