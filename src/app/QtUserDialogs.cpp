#include "app/QtUserDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QMessageBox>

#include "export/ExportFormats.h"
#include "import/ForeignLayouts.h"

namespace kelvane {

namespace {
// File systems here tell upper from lower case, so each pattern comes in both.
// The field book's filters, each layout read from other programs' files, all of them, and any file.
QStringList OpenFilters() {
  QStringList filters = {"Text files (*.txt,*.prn) (*.TXT *.PRN *.txt *.prn)", "Data files (*.dat) (*.DAT *.dat)"};
  QString supported = "*.txt *.prn *.dat *.TXT *.PRN *.DAT";
  for (const ForeignLayout& layout : ForeignLayouts()) {
    const QString lower = "*" + QString::fromUtf8(layout.extension.data(), static_cast<qsizetype>(layout.extension.size()));
    const QString patterns = lower + " " + lower.toUpper();
    filters << QString::fromUtf8(layout.name.data(), static_cast<qsizetype>(layout.name.size())) + " (" + lower + ") (" +
                   patterns + ")";
    supported += " " + patterns;
  }
  filters << "All supported files (" + supported + ")" << "All files (*)";
  return filters;
}
const QStringList SaveFilters = {"Text file (*.txt)", "Fault-slip data (*.mvx)"};
const QStringList ExportFilters = {"SVG image (*.svg)", "PNG image (*.png)"};
const QStringList FieldBookFilters = {"Text files (*.txt *.prn *.TXT *.PRN)", "Data files (*.dat *.DAT)", "All files (*)"};
const QStringList ResultsFilters = {"Text report (*.txt)", "JSON (*.json)"};

std::optional<QString> RunFileDialog(QFileDialog& dialog, QString& remembered) {
  if (!remembered.isEmpty()) dialog.selectFile(remembered);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  remembered = dialog.selectedFiles().constFirst();
  return remembered;
}

// A save-style dialog: confirms before replacing, adds `suffix` to a name typed without one.
void PrepareSaveDialog(QFileDialog& dialog, const QStringList& filters, const QString& suffix) {
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(suffix);  // Qt asks before it replaces an existing file.
}

// A save dialog where a name typed without an extension takes the chosen
// filter's: suffixes[i] for filters[i].
std::optional<QString> ChooseByFilter(const QStringList& filters, const QStringList& suffixes, QString& remembered,
                                      QWidget* parent) {
  QFileDialog dialog(parent);
  PrepareSaveDialog(dialog, filters, suffixes.at(0));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    dialog.setDefaultSuffix(suffixes.at(std::max<qsizetype>(0, filters.indexOf(filter))));
  });
  return RunFileDialog(dialog, remembered);
}

QString TextOf(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString ScreenText(QString message) { return message.replace("\r\n", "\n"); }
}  // namespace

QtUserDialogs::QtUserDialogs(QWidget* parent) : parent_(parent) {}

std::optional<QString> QtUserDialogs::ChooseFileToOpen() {
  QFileDialog dialog(parent_);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(OpenFilters());
  dialog.setOption(QFileDialog::HideNameFilterDetails);  // shows "Text files (*.txt,*.prn)" as written
  return RunFileDialog(dialog, lastOpened_);
}

std::optional<QString> QtUserDialogs::ChooseFileToSave() {
  QFileDialog dialog(parent_);
  PrepareSaveDialog(dialog, SaveFilters, "txt");
  return RunFileDialog(dialog, lastSaved_);
}

std::optional<QString> QtUserDialogs::ChooseFileToExport() {
  return ChooseByFilter(ExportFilters, {"svg", "png"}, lastExported_, parent_);
}

std::optional<QString> QtUserDialogs::ChooseFileToExportResults() {
  return ChooseByFilter(ResultsFilters, {"txt", "json"}, lastResults_, parent_);
}

// One filter per exchange format, as "CSV (*.csv)", in the table's order.
std::optional<QString> QtUserDialogs::ChooseFileToExportData() {
  QStringList filters, suffixes;
  for (const ExportFormat& format : ExportFormats()) {
    filters << TextOf(format.name) + " (*" + TextOf(format.extension) + ")";
    suffixes << TextOf(format.Key());
  }
  return ChooseByFilter(filters, suffixes, lastExportedData_, parent_);
}

void QtUserDialogs::ShowMessage(const QString& message) {
  QMessageBox::information(parent_, QStringLiteral("Kelvane"), ScreenText(message));
}

void QtUserDialogs::ShowError(const QString& message) {
  QMessageBox::critical(parent_, QStringLiteral("Kelvane"), ScreenText(message));
}

std::optional<QString> QtUserDialogs::ChooseFieldBookToSave(const QString& proposed) {
  QFileDialog dialog(parent_);
  PrepareSaveDialog(dialog, FieldBookFilters, "txt");
  if (!proposed.isEmpty()) lastFieldBook_ = proposed;
  return RunFileDialog(dialog, lastFieldBook_);
}

// One list of the header's columns for each field; "(none)" for a field no column holds.
std::optional<ColumnChoice> QtUserDialogs::ChooseColumns(const QStringList& header, const QString& missing) {
  QDialog dialog(parent_);
  dialog.setWindowTitle(QStringLiteral("Columns of the table"));
  auto* form = new QFormLayout(&dialog);
  form->addRow(new QLabel(QStringLiteral("The header names no column for %1. Choose the column of each field:").arg(missing)));
  QStringList choices = {QStringLiteral("(none)")};
  for (qsizetype c = 0; c < header.size(); ++c) choices << QStringLiteral("%1: %2").arg(c + 1).arg(header.at(c));
  QComboBox* boxes[TableFieldCount];
  for (std::size_t f = 0; f < TableFieldCount; ++f) {
    const std::string_view name = TableFieldName(static_cast<TableField>(f));
    boxes[f] = new QComboBox(&dialog);
    boxes[f]->addItems(choices);
    form->addRow(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), boxes[f]);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  ColumnChoice chosen;
  for (std::size_t f = 0; f < TableFieldCount; ++f) chosen.column[f] = boxes[f]->currentIndex();
  return chosen;
}

UnsavedEdits QtUserDialogs::AskAboutUnsavedEdits(const QString& name) {
  const auto answer = QMessageBox::warning(parent_, QStringLiteral("Kelvane"),
                                           QStringLiteral("The field book %1 has unsaved edits.").arg(name),
                                           QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                           QMessageBox::Save);
  if (answer == QMessageBox::Save) return UnsavedEdits::Save;
  return answer == QMessageBox::Discard ? UnsavedEdits::Discard : UnsavedEdits::Cancel;
}

SaveWithErrors QtUserDialogs::AskToSaveWithErrors(int withErrors, int unread) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Kelvane"),
                  QStringLiteral("%1 records have errors; %2 of them will be written as \"?\".").arg(withErrors).arg(unread),
                  QMessageBox::NoButton, parent_);
  QPushButton* save = box.addButton(QStringLiteral("Save Anyway"), QMessageBox::AcceptRole);
  QPushButton* show = box.addButton(QStringLiteral("Show Problems"), QMessageBox::ActionRole);
  box.addButton(QMessageBox::Cancel);
  box.exec();
  if (box.clickedButton() == save) return SaveWithErrors::SaveAnyway;
  return box.clickedButton() == show ? SaveWithErrors::ShowProblems : SaveWithErrors::Cancel;
}

bool QtUserDialogs::AskToReplaceFieldBook(const QString& name) {
  return QMessageBox::warning(parent_, QStringLiteral("Kelvane"),
                              QStringLiteral("%1 is the open field book. Saving the table over it replaces its field "
                                             "notations with the table. Replace it?")
                                  .arg(name),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

bool QtUserDialogs::AskToRecover(const QString& name) {
  return QMessageBox::question(parent_, QStringLiteral("Kelvane"),
                               QStringLiteral("Kelvane ended with unsaved edits of the field book %1. Open them?")
                                   .arg(name),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<double> QtUserDialogs::AskMisfitLimit(double current) {
  bool ok = false;
  const double limit = QInputDialog::getDouble(parent_, QStringLiteral("Kelvane"),
                                               QStringLiteral("Warn of striae more than this many degrees off their plane:"),
                                               current, 0, 90, 1, &ok);
  return ok ? std::optional<double>(limit) : std::nullopt;
}

std::optional<QString> QtUserDialogs::AskTextToFind() {
  bool ok = false;
  const QString text = QInputDialog::getText(parent_, QStringLiteral("Kelvane"), QStringLiteral("Find:"),
                                             QLineEdit::Normal, lastFound_, &ok);
  if (!ok || text.isEmpty()) return std::nullopt;
  lastFound_ = text;
  return text;
}

}  // namespace kelvane
