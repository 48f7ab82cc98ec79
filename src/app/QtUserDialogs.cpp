#include "app/QtUserDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "export/ExportFormats.h"

namespace kelvane {

namespace {
// File systems here tell upper from lower case, so each pattern comes in both.
const QStringList OpenFilters = {"Text files (*.txt,*.prn) (*.TXT *.PRN *.txt *.prn)",
                                 "Data files (*.dat) (*.DAT *.dat)", "All files (*)"};
const QStringList SaveFilters = {"Text file (*.txt)", "Fault-slip data (*.mvx)"};
const QStringList ExportFilters = {"SVG image (*.svg)", "PNG image (*.png)"};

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

QString TextOf(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// One filter per exchange format, as "CSV (*.csv)", in the table's order.
QStringList ExportDataFilters() {
  QStringList filters;
  for (const ExportFormat& format : ExportFormats())
    filters << TextOf(format.name) + " (*" + TextOf(format.extension) + ")";
  return filters;
}

QString ScreenText(QString message) { return message.replace("\r\n", "\n"); }
}  // namespace

QtUserDialogs::QtUserDialogs(QWidget* parent) : parent_(parent) {}

std::optional<QString> QtUserDialogs::ChooseFileToOpen() {
  QFileDialog dialog(parent_);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(OpenFilters);
  dialog.setOption(QFileDialog::HideNameFilterDetails);  // shows "Text files (*.txt,*.prn)" as written
  return RunFileDialog(dialog, lastOpened_);
}

std::optional<QString> QtUserDialogs::ChooseFileToSave() {
  QFileDialog dialog(parent_);
  PrepareSaveDialog(dialog, SaveFilters, "txt");
  return RunFileDialog(dialog, lastSaved_);
}

std::optional<QString> QtUserDialogs::ChooseFileToExport() {
  QFileDialog dialog(parent_);
  PrepareSaveDialog(dialog, ExportFilters, "svg");
  // A name typed without an extension takes the chosen filter's.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    dialog.setDefaultSuffix(filter == ExportFilters.at(1) ? "png" : "svg");
  });
  return RunFileDialog(dialog, lastExported_);
}

std::optional<QString> QtUserDialogs::ChooseFileToExportData() {
  QFileDialog dialog(parent_);
  const QStringList filters = ExportDataFilters();
  PrepareSaveDialog(dialog, filters, TextOf(ExportFormats().front().Key()));
  // A name typed without an extension takes the chosen filter's.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& filter) {
    const auto chosen = static_cast<std::size_t>(std::max<qsizetype>(0, filters.indexOf(filter)));
    dialog.setDefaultSuffix(TextOf(ExportFormats()[chosen].Key()));
  });
  return RunFileDialog(dialog, lastExportedData_);
}

void QtUserDialogs::ShowMessage(const QString& message) {
  QMessageBox::information(parent_, QStringLiteral("Kelvane"), ScreenText(message));
}

void QtUserDialogs::ShowError(const QString& message) {
  QMessageBox::critical(parent_, QStringLiteral("Kelvane"), ScreenText(message));
}

}  // namespace kelvane
