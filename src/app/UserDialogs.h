#pragma once
// Everything the main window asks of a person goes through this interface:
// the program gives it the Qt dialogs, tests give it a scripted fake.

#include <QString>
#include <QStringList>
#include <optional>

#include "import/TableColumns.h"

namespace kelvane {

// What to do with unsaved edits of the field book.
enum class UnsavedEdits { Save, Discard, Cancel };
// What to do with a table that would carry records with errors.
enum class SaveWithErrors { SaveAnyway, Cancel, ShowProblems };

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

  // Where to write the field book's text; `proposed` is the path offered first, or empty.
  virtual std::optional<QString> ChooseFieldBookToSave(const QString& proposed) = 0;
  // A table's header names no column for `missing`: which column holds each
  // field, offered by the header's cells. Nothing when the person cancels.
  virtual std::optional<ColumnChoice> ChooseColumns(const QStringList& header, const QString& missing) = 0;
  // The field book `name` has unsaved edits: save them, discard them or cancel the command.
  virtual UnsavedEdits AskAboutUnsavedEdits(const QString& name) = 0;
  // Records with errors would be saved: `unread` of the `withErrors` records show "?".
  virtual SaveWithErrors AskToSaveWithErrors(int withErrors, int unread) = 0;
  // The table would replace the open field book `name`, its field notations lost.
  virtual bool AskToReplaceFieldBook(const QString& name) = 0;
  // Unsaved edits of `name` were kept when the program last ended: open them?
  virtual bool AskToRecover(const QString& name) = 0;
  // A new misfit limit in degrees, or nothing when the person cancels.
  virtual std::optional<double> AskMisfitLimit(double current) = 0;
  // The text to find in the source view, or nothing.
  virtual std::optional<QString> AskTextToFind() = 0;
};

}  // namespace kelvane
