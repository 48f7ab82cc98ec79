#pragma once
// The window's questions answered without a person, for the benchmarks:
// files to open come from a list, every question keeps what is there.

#include <QStringList>

#include "app/UserDialogs.h"

namespace kelvane {

class QuietDialogs : public UserDialogs {
 public:
  // The names File › Open chooses, in turn.
  QStringList toOpen;

  std::optional<QString> ChooseFileToOpen() override {
    if (toOpen.isEmpty()) return {};
    return toOpen.takeFirst();
  }
  std::optional<QString> ChooseFileToSave() override { return {}; }
  std::optional<QString> ChooseFileToExport() override { return {}; }
  std::optional<QString> ChooseFileToExportData(const QString&) override { return {}; }
  std::optional<QString> ChooseFileToExportResults() override { return {}; }
  void ShowMessage(const QString&) override {}
  void ShowReport(const QString&, const QString&) override {}
  void ShowError(const QString&) override {}
  std::optional<QString> ChooseFieldBookToSave(const QString&) override { return {}; }
  std::optional<ColumnChoice> ChooseColumns(const QStringList&, const QString&) override { return {}; }
  UnsavedEdits AskAboutUnsavedEdits(const QString&) override { return UnsavedEdits::Discard; }
  SaveWithErrors AskToSaveWithErrors(int, int) override { return SaveWithErrors::Cancel; }
  bool AskToReplaceFieldBook(const QString&) override { return false; }
  bool AskToRecover(const QString&, bool) override { return false; }
  ChangedOnDisk AskAboutChangedFile(const QString&) override { return ChangedOnDisk::Cancel; }
  TableOrFieldBook AskTableOrFieldBook(const QString&) override { return TableOrFieldBook::Cancel; }
  std::optional<double> AskMisfitLimit(double) override { return {}; }
  std::optional<QString> AskTextToFind() override { return {}; }
};

}  // namespace kelvane
