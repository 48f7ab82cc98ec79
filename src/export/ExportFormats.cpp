/*
 * Holds the table of exchange formats, finds a format by key or file name, and runs an export
 * through it. ExportDocument turns the records into exported faults, hands them to the format's
 * writer, then counts what was written and left out by the same test of completeness. The counts,
 * with the writer's notes, feed the two summary texts.
 */
#include "export/ExportFormats.h"

#include "conversion/Letters.h"
#include "export/ExportWriters.h"
#include "files/FileReading.h"

namespace kelvane {

namespace {

// Lookups go through the rows from the top and return the first match. Each extension needs its
// leading dot, because Key() drops the first character.
const ExportFormat Formats[] = {
    {"CSV", ".csv", true, WriteCsv},
    {"Excel workbook", ".xlsx", true, WriteWorkbook},
    {"TectonicsFP fault planes", ".fpl", false, WriteTectonicsFp},
    {"SG2PS", ".rgf", false, WriteSg2ps},
    {"SATSI", ".sat", false, WriteSatsi},
    {"Michael's linear inversion", ".slk", false, WriteMichael},
    {"Strike, dip, rake", ".sdr", false, WriteStrikeDipRake},
};

// The note as a sentence of its own.
std::string UpperFirst(std::string text) {
  // Changes ASCII letters only, so the result does not depend on the locale and the bytes of a
  // UTF-8 character stay whole.
  if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') text.front() = static_cast<char>(text.front() - 'a' + 'A');
  return text;
}

std::string RecordCount(int count) { return std::to_string(count) + (count == 1 ? " record" : " records"); }

// "2 plane not read, 1 sense does not fit the striae"
std::string ReasonCounts(const ExportCounts& counts) {
  std::string text;
  // Starts at 1 because 0 is LeftOutReason::None. The reason is the index into byReason, so a new
  // LeftOutReason needs a larger array.
  for (int reason = 1; reason < static_cast<int>(std::size(counts.byReason)); ++reason) {
    if (counts.byReason[reason] == 0) continue;
    if (!text.empty()) text += ", ";
    text += std::to_string(counts.byReason[reason]) + " ";
    text += LeftOutReasonText(static_cast<LeftOutReason>(reason));
  }
  return text;
}

}  // namespace

std::span<const ExportFormat> ExportFormats() { return Formats; }

// The comparison is exact: "csv" is found, "CSV" is not.
const ExportFormat* ExportFormatNamed(std::string_view key) {
  for (const ExportFormat& format : Formats)
    if (format.Key() == key) return &format;
  return nullptr;
}

const ExportFormat* ExportFormatForFileName(std::string_view path) {
  // The folder is removed first, so that a dot in a folder's name is not taken for the start of an
  // extension.
  const std::string name = FileNameOf(path);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return nullptr;
  const std::string extension = UpperCase(std::string_view(name).substr(dot));
  for (const ExportFormat& format : Formats)
    if (UpperCase(format.extension) == extension) return &format;
  return nullptr;
}

std::string BaseNameOf(std::string_view path) {
  const std::string name = FileNameOf(path);
  const std::size_t dot = name.rfind('.');
  // A name whose only dot comes first, such as ".csv", is kept whole rather than becoming empty;
  // "site.2.txt" gives "site.2".
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

ExportCounts CountExport(const ExportFormat& format, std::span<const ExportedFault> faults) {
  ExportCounts counts;
  for (const ExportedFault& fault : faults) {
    // Where the format writes every record, an incomplete fault counts as written and its reason
    // is not tallied; written plus leftOut is always the number of faults.
    if (format.writesEveryRecord || fault.Complete()) {
      ++counts.written;
    } else {
      ++counts.leftOut;
      ++counts.byReason[static_cast<int>(fault.reason)];
    }
  }
  return counts;
}

std::optional<ExportedFile> ExportDocument(const ExportFormat& format, const FaultDocument& document,
                                           std::string_view baseName, std::string& error,
                                           const std::vector<std::optional<int>>* states) {
  std::vector<ExportedFault> faults =
      ExportFaults(document, format.writesEveryRecord ? FaultDetail::WithAxesAndProblems : FaultDetail::Basic);
  // A record number beyond the end of `states` leaves the fault's state unset, which the table
  // shows as an empty cell.
  if (states)
    for (ExportedFault& fault : faults)
      if (static_cast<std::size_t>(fault.record) < states->size()) fault.state = (*states)[static_cast<std::size_t>(fault.record)];
  std::vector<std::string> notes;
  // The writer sees views of `faults` and a pointer to `notes`, both alive until this function
  // returns. The state column depends on the pointer alone, so an empty vector still adds it.
  auto bytes = format.write({faults, baseName, &notes, states != nullptr}, error);
  if (!bytes) return std::nullopt;
  ExportedFile file{std::move(*bytes), CountExport(format, faults), LeftOutLines(format, faults)};
  // CountExport leaves the notes empty, so the writer's are moved in afterwards.
  file.counts.notes = std::move(notes);
  return file;
}

std::string LeftOutLines(const ExportFormat& format, std::span<const ExportedFault> faults) {
  std::string lines;
  if (format.writesEveryRecord) return lines;
  for (const ExportedFault& fault : faults) {
    if (fault.Complete()) continue;
    lines += "line " + std::to_string(fault.line) + " (record " + std::to_string(fault.record) +
             "): " + std::string(LeftOutReasonText(fault.reason)) + "\n";
  }
  return lines;
}

std::string LeftOutSummary(const ExportCounts& counts) {
  std::string summary;
  if (counts.leftOut > 0)
    summary = "left out " + std::to_string(counts.leftOut) + " of " + RecordCount(counts.written + counts.leftOut) +
              ": " + ReasonCounts(counts);
  // The separator goes in only after earlier text, so a summary made of notes alone does not begin
  // with "; ".
  for (const std::string& note : counts.notes) summary += (summary.empty() ? "" : "; ") + note;
  return summary;
}

std::string ExportReport(const ExportCounts& counts, std::string_view fileName) {
  std::string report = "Wrote " + RecordCount(counts.written) + " to " + std::string(fileName) + ".";
  if (counts.leftOut > 0) report += "\r\nLeft out " + RecordCount(counts.leftOut) + ": " + ReasonCounts(counts) + ".";
  for (const std::string& note : counts.notes) report += "\r\n" + UpperFirst(note) + ".";
  return report;
}

}  // namespace kelvane
