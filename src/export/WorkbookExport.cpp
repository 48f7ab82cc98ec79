// Excel workbook (.xlsx) through libxlsxwriter: the CSV's columns on one
// sheet, numbers as numbers (two decimals shown), text as text, the header
// row frozen. The library writes to a file, so the workbook is made in a
// private temporary folder and its bytes handed back for the atomic save.

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "export/ExportColumns.h"
#include "export/ExportText.h"
#include "export/ExportWriters.h"

namespace kelvane {

namespace {

// A folder of our own under the system's temporary folder, removed with its contents.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvane-xlsx-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

void WriteRows(lxw_workbook* workbook, lxw_worksheet* sheet, std::span<const ExportedFault> faults) {
  lxw_format* header = workbook_add_format(workbook);
  format_set_bold(header);
  lxw_format* decimal = workbook_add_format(workbook);
  format_set_num_format(decimal, "0.00");
  const auto columns = ExportColumns();
  for (std::size_t c = 0; c < columns.size(); ++c)
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), std::string(columns[c].header).c_str(), header);
  worksheet_freeze_panes(sheet, 1, 0);
  lxw_row_t row = 1;
  for (const ExportedFault& fault : faults) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const ExportCell cell = columns[c].cell(fault);
      const auto column = static_cast<lxw_col_t>(c);
      switch (cell.kind) {
        case ExportCell::Kind::Empty:
          break;
        case ExportCell::Kind::Integer:
          worksheet_write_number(sheet, row, column, cell.number, nullptr);
          break;
        case ExportCell::Kind::Decimal:
          worksheet_write_number(sheet, row, column, cell.number, decimal);
          break;
        case ExportCell::Kind::Text:
          if (!cell.text.empty()) worksheet_write_string(sheet, row, column, Utf8Text(cell.text).c_str(), nullptr);
          break;
      }
    }
    ++row;
  }
}

}  // namespace

std::optional<std::string> WriteWorkbook(const ExportSource& source, std::string& error) {
  const PrivateFolder folder;
  if (folder.Path().empty()) {
    error = std::string("Cannot make a temporary folder for the workbook: ") + std::strerror(errno);
    return std::nullopt;
  }
  const std::string path = folder.Path() + "/export.xlsx";
  // Rows go to the file as they are written, so memory stays small for any number of records.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = const_cast<char*>(folder.Path().c_str());
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  if (!workbook) {
    error = "Cannot make the workbook";
    return std::nullopt;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Faults");
  WriteRows(workbook, sheet, source.faults);
  if (const lxw_error status = workbook_close(workbook); status != LXW_NO_ERROR) {
    error = std::string("Cannot make the workbook: ") + lxw_strerror(status);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) {
    error = "Cannot read back the workbook";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace kelvane
