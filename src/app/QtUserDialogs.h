#pragma once
// The Qt dialogs behind the main window's questions and messages.

#include <QPointer>

#include "app/UserDialogs.h"

class QWidget;

namespace kelvane {

class QtUserDialogs : public UserDialogs {
 public:
  explicit QtUserDialogs(QWidget* parent);

  std::optional<QString> ChooseFileToOpen() override;
  std::optional<QString> ChooseFileToSave() override;
  std::optional<QString> ChooseFileToExport() override;
  std::optional<QString> ChooseFileToExportData() override;
  std::optional<QString> ChooseFileToExportResults() override;
  void ShowMessage(const QString& message) override;
  void ShowError(const QString& message) override;

 private:
  QPointer<QWidget> parent_;
  // Each dialog offers the file chosen at its previous use.
  QString lastOpened_;
  QString lastSaved_;
  QString lastExported_;
  QString lastExportedData_;
  QString lastResults_;
};

}  // namespace kelvane
