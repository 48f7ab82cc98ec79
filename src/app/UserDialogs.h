#pragma once
// Everything the main window asks of a person goes through this interface:
// the program gives it the Qt dialogs, tests give it a scripted fake.

#include <QString>
#include <optional>

namespace kelvane {

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  // The chosen file's full path, or nothing when the person cancels.
  virtual std::optional<QString> ChooseFileToOpen() = 0;
  virtual std::optional<QString> ChooseFileToSave() = 0;
  // Where to write the stereonet picture (.svg or .png).
  virtual std::optional<QString> ChooseFileToExport() = 0;
  // Where to write the data in an exchange format, chosen by the name's extension.
  virtual std::optional<QString> ChooseFileToExportData() = 0;
  // Where to write the analysis's results (.txt or .json).
  virtual std::optional<QString> ChooseFileToExportResults() = 0;
  // A modal message with one OK button. Line breaks may be CR LF.
  virtual void ShowMessage(const QString& message) = 0;
  // A modal error box for a command that failed.
  virtual void ShowError(const QString& message) = 0;
};

}  // namespace kelvane
