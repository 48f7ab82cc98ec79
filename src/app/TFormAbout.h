#pragma once
// The modeless About window: the program's name, version and credits.
// OK and the close box only hide it; it can be shown again.

#include <QDialog>

class QLabel;
class QPushButton;

namespace kelvane {

class TFormAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAbout(QWidget* parent = nullptr);

  // The six lines the window shows.
  QStringList Lines() const;
  QPushButton* OkButton() const { return Button_OK; }

 private:
  void Button_OKClick();

  QLabel* Memo1;
  QPushButton* Button_OK;
};

}  // namespace kelvane
