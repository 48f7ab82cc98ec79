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
// What to do with a field book another program changed since it was opened or saved.
enum class ChangedOnDisk { Overwrite, Reload, Cancel };
// What Save (the table) does while the field book has unsaved edits.
enum class TableOrFieldBook { SaveFieldBook, SaveTable, Cancel };

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  // The chosen file's full path, or nothing when the person cancels.
  virtual std::optional<QString> ChooseFileToOpen() = 0;
  virtual std::optional<QString> ChooseFileToSave() = 0;
  // Where to write the stereonet picture (.svg or .png).
  virtual std::optional<QString> ChooseFileToExport() = 0;
  // Where to write the data in an exchange format, chosen by the name's
  // extension; `proposed` is the path to offer without its extension (the
  // field book's), which takes the chosen format's.
  virtual std::optional<QString> ChooseFileToExportData(const QString& proposed) = 0;
  // Where to write the analysis's results (.txt or .json).
  virtual std::optional<QString> ChooseFileToExportResults() = 0;
  // A modal message with one OK button. Line breaks may be CR LF.
  virtual void ShowMessage(const QString& message) = 0;
  // The same with `details` that the person may open: a list too long for the message.
  virtual void ShowReport(const QString& message, const QString& details) = 0;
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
  // Unsaved edits of the field book `path` (its whole path, or "Untitled")
  // were kept when its window ended: open them? `asNewBook` when the file is
  // gone or another file has taken its name, so they open as a new book.
  virtual bool AskToRecover(const QString& path, bool asNewBook) = 0;
  // The field book `name` was changed by another program: overwrite it with the edits, load it again, or cancel.
  virtual ChangedOnDisk AskAboutChangedFile(const QString& name) = 0;
  // Save writes the table, while the field book `name` has unsaved edits: save those instead, the table, or cancel.
  virtual TableOrFieldBook AskTableOrFieldBook(const QString& name) = 0;
  // A new misfit limit in degrees, or nothing when the person cancels.
  virtual std::optional<double> AskMisfitLimit(double current) = 0;
  // The text to find in the source view, or nothing.
  virtual std::optional<QString> AskTextToFind() = 0;
};

}  // namespace kelvane
