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
  std::optional<QString> ChooseFieldBookToSave(const QString& proposed) override;
  std::optional<ColumnChoice> ChooseColumns(const QStringList& header, const QString& missing) override;
  UnsavedEdits AskAboutUnsavedEdits(const QString& name) override;
  SaveWithErrors AskToSaveWithErrors(int withErrors, int unread) override;
  bool AskToReplaceFieldBook(const QString& name) override;
  bool AskToRecover(const QString& name) override;
  std::optional<double> AskMisfitLimit(double current) override;
  std::optional<QString> AskTextToFind() override;

 private:
  QPointer<QWidget> parent_;
  // Each dialog offers the file chosen at its previous use.
  QString lastOpened_;
  QString lastSaved_;
  QString lastExported_;
  QString lastFieldBook_;
  QString lastFound_;
  QString lastExportedData_;
  QString lastResults_;
};

}  // namespace kelvane
