// Excel workbook (.xlsx) through libxlsxwriter: the CSV's columns on one
// sheet, numbers as numbers (two decimals shown), text as text, the header
// row frozen. The library writes to a file, so the workbook is made in a
// private temporary folder and its bytes handed back for the atomic save.
//
// The library is loaded when the first workbook is written, not when a
// program starts: it brings zlib, minizip and OpenSSL's libcrypto, whose
// loading would double the converter's start-up for every other format.

#include <dlfcn.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>

#include "export/ExportColumns.h"
#include "export/ExportText.h"
#include "export/ExportWriters.h"

namespace kelvane {

namespace {

// The library's functions that the workbook needs, with their declared types.
struct XlsxWriter {
  decltype(&::workbook_new_opt) newWorkbook;
  decltype(&::workbook_add_worksheet) addWorksheet;
  decltype(&::workbook_add_format) addFormat;
  decltype(&::format_set_bold) setBold;
  decltype(&::format_set_num_format) setNumberFormat;
  decltype(&::worksheet_write_string) writeString;
  decltype(&::worksheet_write_number) writeNumber;
  decltype(&::worksheet_freeze_panes) freezePanes;
  decltype(&::workbook_close) close;
  decltype(&::lxw_strerror) errorText;
};

// Loads the library once for the rest of the run, by the name the system's
// loader would have given it at start-up; nothing, with `reason` set, when
// it or a function is missing.
const XlsxWriter* LoadXlsxWriter(std::string& reason) {
  static const auto library = []() -> std::pair<std::optional<XlsxWriter>, std::string> {
    void* handle = ::dlopen(KELVANE_XLSXWRITER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return {std::nullopt, ::dlerror()};
    XlsxWriter functions{};
    bool found = true;
    auto find = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(handle, name));
      found = found && function;
    };
    find(functions.newWorkbook, "workbook_new_opt");
    find(functions.addWorksheet, "workbook_add_worksheet");
    find(functions.addFormat, "workbook_add_format");
    find(functions.setBold, "format_set_bold");
    find(functions.setNumberFormat, "format_set_num_format");
    find(functions.writeString, "worksheet_write_string");
    find(functions.writeNumber, "worksheet_write_number");
    find(functions.freezePanes, "worksheet_freeze_panes");
    find(functions.close, "workbook_close");
    find(functions.errorText, "lxw_strerror");
    if (!found) return {std::nullopt, KELVANE_XLSXWRITER_LIBRARY " lacks a function the workbook needs"};
    return {functions, {}};
  }();
  if (!library.first) reason = library.second;
  return library.first ? &*library.first : nullptr;
}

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

void WriteRows(const XlsxWriter& xlsx, lxw_workbook* workbook, lxw_worksheet* sheet,
               std::span<const ExportedFault> faults) {
  lxw_format* header = xlsx.addFormat(workbook);
  xlsx.setBold(header);
  lxw_format* decimal = xlsx.addFormat(workbook);
  xlsx.setNumberFormat(decimal, "0.00");
  const auto columns = ExportColumns();
  for (std::size_t c = 0; c < columns.size(); ++c)
    xlsx.writeString(sheet, 0, static_cast<lxw_col_t>(c), std::string(columns[c].header).c_str(), header);
  xlsx.freezePanes(sheet, 1, 0);
  lxw_row_t row = 1;
  for (const ExportedFault& fault : faults) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const ExportCell cell = columns[c].cell(fault);
      const auto column = static_cast<lxw_col_t>(c);
      switch (cell.kind) {
        case ExportCell::Kind::Empty:
          break;
        case ExportCell::Kind::Integer:
          xlsx.writeNumber(sheet, row, column, cell.number, nullptr);
          break;
        case ExportCell::Kind::Decimal:
          xlsx.writeNumber(sheet, row, column, cell.number, decimal);
          break;
        case ExportCell::Kind::Text:
          if (!cell.text.empty()) xlsx.writeString(sheet, row, column, Utf8Text(cell.text).c_str(), nullptr);
          break;
      }
    }
    ++row;
  }
}

}  // namespace

std::optional<std::string> WriteWorkbook(const ExportSource& source, std::string& error) {
  std::string reason;
  const XlsxWriter* xlsx = LoadXlsxWriter(reason);
  if (!xlsx) {
    error = "Cannot make the workbook: " + reason;
    return std::nullopt;
  }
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
  lxw_workbook* workbook = xlsx->newWorkbook(path.c_str(), &options);
  if (!workbook) {
    error = "Cannot make the workbook";
    return std::nullopt;
  }
  lxw_worksheet* sheet = xlsx->addWorksheet(workbook, "Faults");
  WriteRows(*xlsx, workbook, sheet, source.faults);
  if (const lxw_error status = xlsx->close(workbook); status != LXW_NO_ERROR) {
    error = std::string("Cannot make the workbook: ") + xlsx->errorText(status);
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
