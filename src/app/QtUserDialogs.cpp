/*
 * Puts questions to the user in modal dialogs and returns the answer as a value, or as nothing or
 * a cancel value when the user backs out. The file choosers differ in title, filters and suffixes
 * and share Run, which opens in the stored folder and stores the folder of the file chosen. The
 * button questions share Ask, whose index each caller maps to its own enum or bool. The settings
 * carry the folder from call to call, so a chooser given a proposed path writes its folder there
 * before Run reads it.
 */
#include "app/QtUserDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>

#include "export/ExportFormats.h"
#include "import/ForeignLayouts.h"

namespace kelvane {

namespace {
// File systems here tell upper from lower case, so each pattern comes in both.
// The field book's filters, each layout read from other programs' files, all of them, and any file.
QStringList OpenFilters() {
  // Qt takes its patterns from the last parentheses; those before them belong to the label, which
  // is what stays visible when the details are hidden.
  QStringList filters = {"Text files (*.txt,*.prn) (*.TXT *.PRN *.txt *.prn)", "Data files (*.dat) (*.DAT *.dat)"};
  QString supported = "*.txt *.prn *.dat *.TXT *.PRN *.DAT";
  for (const ForeignLayout& layout : ForeignLayouts()) {
    // Only the star is put before the extension, so the dot has to come with it: ".abc" gives the
    // patterns "*.abc *.ABC".
    const QString lower = "*" + QString::fromUtf8(layout.extension.data(), static_cast<qsizetype>(layout.extension.size()));
    const QString patterns = lower + " " + lower.toUpper();
    filters << QString::fromUtf8(layout.name.data(), static_cast<qsizetype>(layout.name.size())) + " (" + lower + ") (" +
                   patterns + ")";
    // Collected as the loop goes, so the filter for all supported files covers every layout in the
    // table.
    supported += " " + patterns;
  }
  filters << "All supported files (" + supported + ")" << "All files (*)";
  return filters;
}
// The order matters: SuffixByFilter pairs filter i with suffix i, so "*.mvx" at index 1 here needs
// "mvx" at index 1 in ChooseFileToSave. The export and results filters are paired in the same way.
const QStringList SaveFilters = {"Text file (*.txt)", "Fault-slip data (*.mvx)"};
const QStringList ExportFilters = {"SVG image (*.svg)", "PNG image (*.png)"};
// Used without SuffixByFilter: the default suffix stays "txt" whichever of these is picked.
const QStringList FieldBookFilters = {"Text files (*.txt *.prn *.TXT *.PRN)", "Data files (*.dat *.DAT)", "All files (*)"};
const QStringList ResultsFilters = {"Text report (*.txt)", "JSON (*.json)"};

// A save-style dialog: confirms before replacing, adds `suffix` to a name typed without one.
void PrepareSaveDialog(QFileDialog& dialog, const QStringList& filters, const QString& suffix) {
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Lets the user name a file that does not exist yet.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(suffix);  // Qt asks before it replaces an existing file.
  dialog.setLabelText(QFileDialog::Accept, "&Save");
}

// A name typed without an extension takes the chosen filter's (suffixes[i]
// for the dialog's filter i); a name the dialog proposes changes its own.
void SuffixByFilter(QFileDialog& dialog, const QStringList& suffixes) {
  // The suffixes are copied because the handler runs after this function has returned. The dialog
  // can be held by reference: it is also the sender, so the connection ends with it.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, suffixes](const QString& filter) {
    // A filter that is not found gives -1, raised to 0, the first suffix.
    const QString suffix = suffixes.value(std::max<qsizetype>(0, dialog.nameFilters().indexOf(filter)));
    dialog.setDefaultSuffix(suffix);
    // With no name typed the dialog can report its folder as the selection, and a folder must not
    // be given a suffix.
    const QString chosen = dialog.selectedFiles().value(0);
    if (!chosen.isEmpty() && !QFileInfo(chosen).isDir())
      dialog.selectFile(QFileInfo(chosen).completeBaseName() + "." + suffix);
  });
}

// The length is passed on because a string_view need not end in a null character.
QString TextOf(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Takes its own copy, since replace changes the string in place.
QString ScreenText(QString message) { return message.replace("\r\n", "\n"); }
}  // namespace

// The parent is held by a QPointer: if the window is destroyed first, it turns null and the
// dialogs open without a parent.
QtUserDialogs::QtUserDialogs(QWidget* parent, QSettings* settings) : parent_(parent), settings_(settings) {}

// The caller sets mode, filters and suffix beforehand and keeps the dialog, so it can still read
// the chosen filter after this returns.
std::optional<QString> QtUserDialogs::Run(QFileDialog& dialog, const QString& name) {
  // The folder is set before the name, because the callers pass a bare file name that belongs in
  // it. The home folder serves until one is stored.
  dialog.setDirectory(settings_->value("files/lastFolder", QDir::homePath()).toString());
  if (!name.isEmpty()) dialog.selectFile(name);
  dialog.setLabelText(QFileDialog::Reject, "&Cancel");
  // Leaving here on a cancel keeps the stored folder as it was.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dialog.selectedFiles().constFirst();
  settings_->setValue("files/lastFolder", QFileInfo(chosen).absolutePath());
  return chosen;
}

std::optional<QString> QtUserDialogs::ChooseFileToOpen() {
  QFileDialog dialog(parent_, "Open");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(OpenFilters());
  dialog.setOption(QFileDialog::HideNameFilterDetails);  // shows "Text files (*.txt,*.prn)" as written
  dialog.setLabelText(QFileDialog::Accept, "&Open");
  return Run(dialog);
}

std::optional<QString> QtUserDialogs::ChooseFileToSave() {
  QFileDialog dialog(parent_, "Save");
  PrepareSaveDialog(dialog, SaveFilters, "txt");
  SuffixByFilter(dialog, {"txt", "mvx"});
  return Run(dialog);
}

std::optional<QString> QtUserDialogs::ChooseFileToExport() {
  QFileDialog dialog(parent_, "Export Stereonet");
  PrepareSaveDialog(dialog, ExportFilters, "svg");
  SuffixByFilter(dialog, {"svg", "png"});
  return Run(dialog);
}

std::optional<QString> QtUserDialogs::ChooseFileToExportResults() {
  QFileDialog dialog(parent_, "Export Results");
  PrepareSaveDialog(dialog, ResultsFilters, "txt");
  SuffixByFilter(dialog, {"txt", "json"});
  return Run(dialog);
}

// One filter per exchange format, as "CSV (*.csv)", in the table's order;
// the last format chosen first.
std::optional<QString> QtUserDialogs::ChooseFileToExportData(const QString& proposed) {
  // Parallel lists: index i is the same format in both, which the lookups below and SuffixByFilter
  // rely on.
  QStringList filters, suffixes;
  for (const ExportFormat& format : ExportFormats()) {
    filters << TextOf(format.name) + " (*" + TextOf(format.extension) + ")";
    suffixes << TextOf(format.Key());
  }
  // A key that was never stored, or that no format has, gives -1 and so the first format. The
  // table must hold at least one format, as both lists are indexed with the result.
  const qsizetype last = std::max<qsizetype>(0, suffixes.indexOf(settings_->value("export/format").toString()));
  QFileDialog dialog(parent_, "Export Data");
  PrepareSaveDialog(dialog, filters, suffixes[last]);
  // Filter and default suffix both come from `last`, so they agree before the user picks another
  // filter.
  dialog.selectNameFilter(filters[last]);
  SuffixByFilter(dialog, suffixes);
  // The field book's folder and name, with the format's extension.
  if (!proposed.isEmpty()) settings_->setValue("files/lastFolder", QFileInfo(proposed).absolutePath());
  // The suffix is added to the whole file name, so `proposed` comes without an extension: with the
  // key "csv", "/data/site1" is offered as "site1.csv".
  const std::optional<QString> chosen =
      Run(dialog, proposed.isEmpty() ? QString() : QFileInfo(proposed).fileName() + "." + suffixes[last]);
  // Stored only once a file is chosen, and taken from the filter selected, not from the extension
  // typed. A filter not in the list keeps the format the dialog opened with.
  if (chosen) settings_->setValue("export/format", suffixes.value(filters.indexOf(dialog.selectedNameFilter()), suffixes[last]));
  return chosen;
}

// Needs at least one button and a `defaultButton` that is an index into `buttons`. The last button
// should be the harmless answer, since closing the box counts as clicking it.
int QtUserDialogs::Ask(const QString& question, const QStringList& buttons, int defaultButton) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Kelvane"), ScreenText(question), QMessageBox::NoButton,
                  parent_);
  QList<QPushButton*> pushed;
  // All buttons get the same role, as the answer is told by position alone.
  for (const QString& text : buttons) pushed << box.addButton(text, QMessageBox::ActionRole);
  box.setDefaultButton(pushed[defaultButton]);
  // Among several action buttons Qt finds no escape button by itself, and Esc and the close box
  // would then do nothing.
  box.setEscapeButton(pushed.constLast());
  box.exec();
  // The cast pointer is only compared. No match gives -1, turned into the last index: 2 for three
  // buttons, which the callers' default branches take as cancel.
  const qsizetype clicked = pushed.indexOf(static_cast<QPushButton*>(box.clickedButton()));
  return clicked < 0 ? static_cast<int>(buttons.size()) - 1 : static_cast<int>(clicked);
}

// Empty details leave out the list and its button.
void QtUserDialogs::ShowMessage(const QString& message) { ShowReport(message, {}); }

// A message box's own details button has no mnemonic, so the details have a button of ours.
void QtUserDialogs::ShowReport(const QString& message, const QString& details) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Kelvane"), ScreenText(message), QMessageBox::NoButton,
                  parent_);
  // Set by hand because, once the details button is added, Qt no longer has a single button to
  // take as the escape.
  box.setEscapeButton(box.addButton("&OK", QMessageBox::AcceptRole));
  if (!details.isEmpty()) {
    // The box is the parent and deletes the list with itself.
    auto* list = new QPlainTextEdit(details, &box);
    list->setObjectName("Details");
    list->setReadOnly(true);
    list->setMinimumSize(420, 160);
    list->hide();
    // Relies on the message box laying itself out in a grid; the list then goes in a new row below
    // everything, across all columns.
    auto* layout = qobject_cast<QGridLayout*>(box.layout());
    if (layout) layout->addWidget(list, layout->rowCount(), 0, 1, layout->columnCount());
    QPushButton* show = box.addButton("Show &Details", QMessageBox::ActionRole);
    // Has to come before the connect below, because it drops all connections from the button's
    // signals, our own included.
    show->disconnect();  // it only opens the list; the box stays
    QObject::connect(show, &QPushButton::clicked, &box, [list, show] {
      // The text is chosen after the switch, so it names what the next click will do.
      list->setVisible(!list->isVisible());
      show->setText(list->isVisible() ? "Hide &Details" : "Show &Details");
    });
  }
  box.exec();
}

void QtUserDialogs::ShowError(const QString& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Kelvane"), ScreenText(message), QMessageBox::NoButton,
                  parent_);
  box.setEscapeButton(box.addButton("&OK", QMessageBox::AcceptRole));
  box.exec();
}

// An imported book offers its own name (the file's, made .txt) in the file's folder.
std::optional<QString> QtUserDialogs::ChooseFieldBookToSave(const QString& proposed) {
  QFileDialog dialog(parent_, "Save Field Book");
  PrepareSaveDialog(dialog, FieldBookFilters, "txt");
  if (!proposed.isEmpty()) settings_->setValue("files/lastFolder", QFileInfo(proposed).absolutePath());
  // Offered with its extension as given: "/data/site1.txt" becomes "site1.txt". Without a proposal
  // the name field starts empty.
  return Run(dialog, proposed.isEmpty() ? QString() : QFileInfo(proposed).fileName());
}

// One list of the header's columns for each field; "(none)" for a field no column holds.
std::optional<ColumnChoice> QtUserDialogs::ChooseColumns(const QStringList& header, const QString& missing) {
  QDialog dialog(parent_);
  dialog.setWindowTitle(QStringLiteral("Columns of the table"));
  auto* form = new QFormLayout(&dialog);
  form->addRow(new QLabel(QStringLiteral("The header names no column for %1. Choose the column of each field:").arg(missing)));
  // "(none)" takes index 0, so each column's index in the list equals the number shown before its
  // name.
  QStringList choices = {QStringLiteral("(none)")};
  // The header text is filled in last, so a "%1" inside it stays as written.
  for (qsizetype c = 0; c < header.size(); ++c) choices << QStringLiteral("%1: %2").arg(c + 1).arg(header.at(c));
  // Indexed by the value of TableField, as is the `column` array filled from it at the end.
  QComboBox* boxes[TableFieldCount];
  for (std::size_t f = 0; f < TableFieldCount; ++f) {
    const std::string_view name = TableFieldName(static_cast<TableField>(f));
    boxes[f] = new QComboBox(&dialog);
    boxes[f]->addItems(choices);
    form->addRow(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), boxes[f]);
  }
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
  buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  ColumnChoice chosen;
  // Stores 0 for "(none)" and otherwise the column's number counted from 1: choosing "3: Dip"
  // stores 3. The index is never -1, since every list has at least "(none)".
  for (std::size_t f = 0; f < TableFieldCount; ++f) chosen.column[f] = boxes[f]->currentIndex();
  return chosen;
}

UnsavedEdits QtUserDialogs::AskAboutUnsavedEdits(const QString& name) {
  switch (Ask(QStringLiteral("The field book %1 has unsaved edits.").arg(name), {"&Save", "&Discard", "&Cancel"}, 0)) {
    case 0: return UnsavedEdits::Save;
    case 1: return UnsavedEdits::Discard;
    default: return UnsavedEdits::Cancel;
  }
}

SaveWithErrors QtUserDialogs::AskToSaveWithErrors(int withErrors, int unread) {
  const QString question =
      QStringLiteral("%1 records have errors; %2 of them will be written as \"?\".").arg(withErrors).arg(unread);
  switch (Ask(question, {"Save &Anyway", "Show &Problems", "&Cancel"}, 0)) {
    case 0: return SaveWithErrors::SaveAnyway;
    case 1: return SaveWithErrors::ShowProblems;
    default: return SaveWithErrors::Cancel;
  }
}

// Cancel is the default as well as the escape, so neither Enter nor Esc replaces the book; only a
// choice of the first button returns true.
bool QtUserDialogs::AskToReplaceFieldBook(const QString& name) {
  return Ask(QStringLiteral("%1 is the open field book. Saving the table over it replaces its field notations with "
                            "the table. Replace it?")
                 .arg(name),
             {"&Replace", "&Cancel"}, 1) == 0;
}

bool QtUserDialogs::AskToRecover(const QString& path, bool asNewBook) {
  // The wording about a missing or different file needs a real path; a book called "Untitled" gets
  // the plain question even when it is to open as a new one.
  const QString question =
      asNewBook && path != "Untitled"
          ? QStringLiteral("Kelvane ended with unsaved edits of the field book %1, which is no longer there or is now "
                           "another file. Open them as a new field book?")
                .arg(path)
          : QStringLiteral("Kelvane ended with unsaved edits of the field book %1. Open them?").arg(path);
  // Closing the box counts as the last button, so it returns false just as "Discard Them" does.
  return Ask(question, {"&Open Them", "&Discard Them"}, 0) == 0;
}

ChangedOnDisk QtUserDialogs::AskAboutChangedFile(const QString& name) {
  const QString question = QStringLiteral("%1 was changed by another program since it was opened. Overwrite those "
                                          "changes with your edits, or load the file again and lose your edits?")
                               .arg(name);
  // Either of the first two answers loses somebody's changes, so Enter falls on Cancel here.
  switch (Ask(question, {"&Overwrite", "&Reload", "&Cancel"}, 2)) {
    case 0: return ChangedOnDisk::Overwrite;
    case 1: return ChangedOnDisk::Reload;
    default: return ChangedOnDisk::Cancel;
  }
}

TableOrFieldBook QtUserDialogs::AskTableOrFieldBook(const QString& name) {
  const QString question = QStringLiteral("The field book %1 has unsaved edits. Save writes the table of results, "
                                          "not the field book (that is Save Field Book, Ctrl+Shift+S).")
                               .arg(name);
  // Enter saves the field book, the one with the unsaved edits.
  switch (Ask(question, {"Save Field &Book", "Save &Table", "&Cancel"}, 0)) {
    case 0: return TableOrFieldBook::SaveFieldBook;
    case 1: return TableOrFieldBook::SaveTable;
    default: return TableOrFieldBook::Cancel;
  }
}

std::optional<double> QtUserDialogs::AskMisfitLimit(double current) {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(QStringLiteral("Kelvane"));
  dialog.setLabelText(QStringLiteral("Warn of striae more than this many degrees off their plane:"));
  dialog.setInputMode(QInputDialog::DoubleInput);
  dialog.setDoubleRange(0, 90);
  dialog.setDoubleDecimals(1);
  // Set after range and decimals, which it is fitted to: 120 would show as 90, and 12.34 as 12.3.
  dialog.setDoubleValue(current);
  dialog.setOkButtonText("&OK");
  dialog.setCancelButtonText("&Cancel");
  // An empty result means cancelled, which keeps it apart from a limit of 0.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.doubleValue();
}

std::optional<QString> QtUserDialogs::AskTextToFind() {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(QStringLiteral("Kelvane"));
  dialog.setLabelText(QStringLiteral("Find:"));
  // Offers the last text searched for; it is kept in this object only, not in the settings.
  dialog.setTextValue(lastFound_);
  dialog.setOkButtonText("&Find");
  dialog.setCancelButtonText("&Cancel");
  // An empty text counts as a cancel and leaves the remembered one in place.
  if (dialog.exec() != QDialog::Accepted || dialog.textValue().isEmpty()) return std::nullopt;
  lastFound_ = dialog.textValue();
  return lastFound_;
}

}  // namespace kelvane
