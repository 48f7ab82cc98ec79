#pragma once
// The exchange formats that geologists' next programs read, one table row
// each: its name, its extension and its writer. Adding a format is one
// writer file and one row.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/ExportedFault.h"

namespace kelvane {

// What a writer is given: every record's exported fault, in record order, and
// the input's base name (its file name without folder and extension), which
// some formats name the data by.
struct ExportSource {
  std::span<const ExportedFault> faults;
  std::string_view baseName;
  // Where a writer says what it had to change to fit its format (a cell
  // cut to the workbook's limit), one sentence each; may be null.
  std::vector<std::string>* notes = nullptr;
  // The tables show each fault's stress state in a column of its own.
  bool states = false;
};

// The bytes of the whole file, or nothing with `error` set to why not (a
// reason, without the file's name, which the programs add).
using ExportWriter = std::optional<std::string> (*)(const ExportSource& source, std::string& error);

struct ExportFormat {
  std::string_view name;       // as the export dialog's filter shows it
  std::string_view extension;  // with its dot; the letters after it name the format on the command line
  // CSV and the workbook write every record and mark those with errors; the
  // fault formats write only complete faults and leave the others out.
  bool writesEveryRecord;
  ExportWriter write;

  std::string_view Key() const { return extension.substr(1); }
};

// The formats in the order the export dialog offers them.
std::span<const ExportFormat> ExportFormats();

// The format of `key` (csv, xlsx, fpl, rgf, sat, slk, sdr), or nothing.
const ExportFormat* ExportFormatNamed(std::string_view key);

// The format whose extension ends the last path component of `path`, in any
// letter case, or nothing.
const ExportFormat* ExportFormatForFileName(std::string_view path);

// The file name of `path` without its folder and its extension.
std::string BaseNameOf(std::string_view path);

// What an export wrote and left out.
struct ExportCounts {
  int written = 0;
  int leftOut = 0;
  int byReason[5] = {};  // indexed by LeftOutReason
  std::vector<std::string> notes;  // what the writer changed to fit the format
};
ExportCounts CountExport(const ExportFormat& format, std::span<const ExportedFault> faults);

// The whole export of the document's records in `format`, with the counts
// of what was written and left out; nothing, with `error` set, on failure.
// With `states` (indexed by record number, 1 to FaultCount), the tables
// gain the column "state".
struct ExportedFile {
  std::string bytes;
  ExportCounts counts;
  std::string leftOutLines;  // LeftOutLines of the export
};
std::optional<ExportedFile> ExportDocument(const ExportFormat& format, const FaultDocument& document,
                                           std::string_view baseName, std::string& error,
                                           const std::vector<std::optional<int>>* states = nullptr);

// Each record the export left out on a line of its own, in file order:
// "line 12 (record 10): plane not read". Empty when none was left out.
std::string LeftOutLines(const ExportFormat& format, std::span<const ExportedFault> faults);

// "left out 3 of 40 records: 2 plane not read, 1 sense does not fit the
// striae", then the writer's notes, joined by "; "; empty when there is
// nothing to say. The converter's note.
std::string LeftOutSummary(const ExportCounts& counts);

// "Wrote 37 records to NAME." and, on a line of its own, "Left out 3
// records: 2 plane not read, 1 ...", then each of the writer's notes on a
// line of its own. The window's message after an export.
std::string ExportReport(const ExportCounts& counts, std::string_view fileName);

}  // namespace kelvane
