// Excel workbook (.xlsx) through libxlsxwriter: the CSV's columns on one
// sheet, numbers as numbers (two decimals shown), text as text, the header
// row frozen. The library writes to a file, so the workbook is made in a
// private temporary folder and its bytes handed back for the atomic save.
// Errors are reasons, without the file's name, which the programs add.
//
// The library is loaded when the first workbook is written, not when a
// program starts: it brings zlib, minizip and OpenSSL's libcrypto, whose
// loading would double the converter's start-up for every other format.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "export/ExportColumns.h"
#include "export/ExportText.h"
#include "export/ExportWriters.h"
#include "files/SaveInterruption.h"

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

// The most characters a workbook cell holds. Excel counts them in UTF-16,
// so a character beyond the Basic Multilingual Plane counts twice; the
// library refuses a longer text and would leave the cell empty.
constexpr std::size_t MostCellCharacters = 32767;

// Valid UTF-8 cut after its last whole character that a cell holds;
// unchanged when it fits.
std::string_view FittingCell(std::string_view text) {
  if (text.size() <= MostCellCharacters) return text;
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    units += length == 4 ? 2 : 1;
    if (units > MostCellCharacters) return text.substr(0, at);
    at += length;
  }
  return text;
}

// The system's temporary folder, as the C++ library finds it: $TMPDIR (or
// TMP, TEMP, TEMPDIR) when set, else /tmp.
std::string SystemTemporaryFolder() {
  for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
    if (const char* value = ::secure_getenv(name); value && *value) return value;
  return "/tmp";
}

// Why the temporary folder cannot take the workbook.
std::string TemporaryFolderProblem(const std::string& folder, int error) {
  const std::string named = "the temporary folder " + folder;
  if (error == ENOENT) return named + " is missing";
  if (error == ENOSPC || error == EDQUOT) return named + " is full";
  return named + " cannot be used: " + std::strerror(error);
}

// A folder of our own under the system's temporary folder, removed with its contents.
class PrivateFolder {
 public:
  explicit PrivateFolder(const std::string& parent) {
    std::string pattern = parent + "/kelvane-xlsx-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
    else error_ = errno;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::string& Path() const { return path_; }
  int Error() const { return error_; }

 private:
  std::string path_;
  int error_ = 0;
};

// The library prints its own "[ERROR]" and "[WARNING]" lines on standard
// error, which would reach the user's terminal beside our message. While
// any workbook is being made, standard error goes to a file in memory; what
// else the program wrote there meanwhile is passed on once the last one is
// made, the library's lines left out.
class LibraryMessagesHeld {
 public:
  LibraryMessagesHeld() {
    const std::lock_guard lock(mutex_);
    if (makers_++ > 0) return;
    std::fflush(stderr);
    held_ = ::memfd_create("kelvane-library-messages", MFD_CLOEXEC);
    saved_ = held_ < 0 ? -1 : ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0) ::dup2(held_, STDERR_FILENO);
  }
  ~LibraryMessagesHeld() {
    const std::lock_guard lock(mutex_);
    if (--makers_ > 0) return;
    if (saved_ >= 0) {
      std::fflush(stderr);
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
      PassOnOthers();
    }
    if (held_ >= 0) ::close(held_);
    held_ = saved_ = -1;
  }
  LibraryMessagesHeld(const LibraryMessagesHeld&) = delete;
  LibraryMessagesHeld& operator=(const LibraryMessagesHeld&) = delete;

 private:
  static void PassOnOthers() {
    std::string text;
    char buffer[4096];
    for (ssize_t count; (count = ::pread(held_, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0;)
      text.append(buffer, static_cast<std::size_t>(count));
    std::string others;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
      const std::string_view line = std::string_view(text).substr(at, end - at);
      if (line.rfind("[ERROR]", 0) != 0 && line.rfind("[WARNING]", 0) != 0) others += line;
      at = end;
    }
    for (std::string_view rest = others; !rest.empty();) {
      const ssize_t count = ::write(STDERR_FILENO, rest.data(), rest.size());
      if (count <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(count));
    }
  }

  static inline std::mutex mutex_;
  static inline int makers_ = 0;
  static inline int held_ = -1;   // the file in memory that takes standard error
  static inline int saved_ = -1;  // standard error as it was
};

// Writes the rows; false when an ending signal came.
bool WriteRows(const XlsxWriter& xlsx, lxw_workbook* workbook, lxw_worksheet* sheet, const ExportSource& source) {
  lxw_format* header = xlsx.addFormat(workbook);
  xlsx.setBold(header);
  lxw_format* decimal = xlsx.addFormat(workbook);
  xlsx.setNumberFormat(decimal, "0.00");
  const auto columns = ExportColumns(source.states);
  for (std::size_t c = 0; c < columns.size(); ++c)
    xlsx.writeString(sheet, 0, static_cast<lxw_col_t>(c), std::string(columns[c].header).c_str(), header);
  xlsx.freezePanes(sheet, 1, 0);
  lxw_row_t row = 1;
  for (const ExportedFault& fault : source.faults) {
    if (SaveInProgress::Interrupted()) return false;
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
        case ExportCell::Kind::Text: {
          if (cell.text.empty()) break;
          std::string text = Utf8Text(cell.text);
          if (const std::size_t fits = FittingCell(text).size(); fits < text.size()) {
            text.resize(fits);
            if (source.notes)
              source.notes->push_back("the " + std::string(columns[c].header) + " of record " +
                                      std::to_string(fault.record) + " (line " + std::to_string(fault.line) +
                                      ") is cut to " + std::to_string(MostCellCharacters) +
                                      " characters, the most a workbook cell holds");
          }
          xlsx.writeString(sheet, row, column, text.c_str(), nullptr);
          break;
        }
      }
    }
    ++row;
  }
  return true;
}

}  // namespace

std::optional<std::string> WriteWorkbook(const ExportSource& source, std::string& error) {
  std::string reason;
  const XlsxWriter* xlsx = LoadXlsxWriter(reason);
  if (!xlsx) {
    error = "the workbook library cannot be loaded: " + reason;
    return std::nullopt;
  }
  // The temporary files count as part of the save: an ending signal waits
  // for them to be removed.
  const SaveInProgress making;
  const std::string temporary = SystemTemporaryFolder();
  const PrivateFolder folder(temporary);
  if (folder.Path().empty()) {
    error = TemporaryFolderProblem(temporary, folder.Error());
    return std::nullopt;
  }
  const std::string path = folder.Path() + "/export.xlsx";
  // Rows go to the file as they are written, so memory stays small for any number of records.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = const_cast<char*>(folder.Path().c_str());
  bool made = false;
  int systemError = 0;  // the library reports the system's reason of a failure in errno
  {
    const LibraryMessagesHeld held;
    errno = 0;
    lxw_workbook* workbook = xlsx->newWorkbook(path.c_str(), &options);
    if (workbook) {
      lxw_worksheet* sheet = xlsx->addWorksheet(workbook, "Faults");
      const bool written = sheet && WriteRows(*xlsx, workbook, sheet, source);
      errno = 0;
      made = xlsx->close(workbook) == LXW_NO_ERROR && written;
    }
    systemError = errno;
  }
  if (making.Interrupted()) {
    error = std::strerror(EINTR);
    return std::nullopt;
  }
  if (!made) {
    // A file system that filled up may be freed again by now; one still full says so too.
    struct statvfs room {};
    const bool full = ::statvfs(folder.Path().c_str(), &room) == 0 && room.f_bavail == 0;
    error = TemporaryFolderProblem(temporary, full ? ENOSPC : systemError != 0 ? systemError : EIO);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) {
    error = TemporaryFolderProblem(temporary, EIO);
    return std::nullopt;
  }
  return bytes;
}

}  // namespace kelvane
