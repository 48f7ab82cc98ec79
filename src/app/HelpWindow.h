#pragma once
// Help › Kelvane Help (F1): a page of the field-book notations, each with an
// example and what Kelvane converts it to, the senses and the remark, and
// the keyboard's commands. The conversions are Kelvane's own, made when the
// page is shown, and the keys are read from the window's menus, so the page
// never disagrees with the program.

#include <QDialog>

class QTextBrowser;

namespace kelvane {

class HelpWindow : public QDialog {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the page (written for `window`'s menus the first time) and brings it to the front.
  void ShowFor(const QWidget* window);
  QString Html() const;

 private:
  QTextBrowser* page_;
};

// The page's text for the items of `window`'s menus.
QString HelpPage(const QWidget* window);

}  // namespace kelvane
