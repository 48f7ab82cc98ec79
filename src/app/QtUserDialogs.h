#pragma once
// The Qt dialogs behind the main window's questions and messages. Every
// button has a mnemonic of its own; the file dialogs start in the folder
// last used, which is remembered between runs with the last export format.

#include <QPointer>

#include "app/UserDialogs.h"

class QFileDialog;
class QSettings;
class QWidget;

namespace kelvane {

class QtUserDialogs : public UserDialogs {
 public:
  // `settings` keeps the last folder and the last export format; it outlives the dialogs.
  QtUserDialogs(QWidget* parent, QSettings* settings);

  std::optional<QString> ChooseFileToOpen() override;
  std::optional<QString> ChooseFileToSave() override;
  std::optional<QString> ChooseFileToExport() override;
  std::optional<QString> ChooseFileToExportData(const QString& proposed) override;
  std::optional<QString> ChooseFileToExportResults() override;
  void ShowMessage(const QString& message) override;
  void ShowReport(const QString& message, const QString& details) override;
  void ShowError(const QString& message) override;
  std::optional<QString> ChooseFieldBookToSave(const QString& proposed) override;
  std::optional<ColumnChoice> ChooseColumns(const QStringList& header, const QString& missing) override;
  UnsavedEdits AskAboutUnsavedEdits(const QString& name) override;
  SaveWithErrors AskToSaveWithErrors(int withErrors, int unread) override;
  bool AskToReplaceFieldBook(const QString& name) override;
  bool AskToRecover(const QString& path, bool asNewBook) override;
  ChangedOnDisk AskAboutChangedFile(const QString& name) override;
  TableOrFieldBook AskTableOrFieldBook(const QString& name) override;
  std::optional<double> AskMisfitLimit(double current) override;
  std::optional<QString> AskTextToFind() override;

 private:
  // A question with the buttons given by their texts (mnemonics marked with
  // '&'); the index of the one clicked, or of the last (the escape) when
  // the box is closed.
  int Ask(const QString& question, const QStringList& buttons, int defaultButton);
  // Runs a file dialog from the last folder, offering `name` when one is
  // given; remembers the folder of the file chosen.
  std::optional<QString> Run(QFileDialog& dialog, const QString& name = {});

  QPointer<QWidget> parent_;
  QSettings* settings_;
  QString lastFound_;
};

}  // namespace kelvane
