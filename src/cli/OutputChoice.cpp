/*
 * Settles which format a run writes, from a format key or a file name, and then makes the bytes of
 * a document in it. An exchange format is marked by a non-null pointer; without one, the grid
 * layout or the field book applies.
 */
#include "cli/OutputChoice.h"

namespace kelvane {

std::string_view OutputChoice::Extension() const {
  if (exchange) return exchange->extension;
  if (fieldBook) return ".txt";
  return grid == OutputFormat::FaultSlipData ? ".mvx" : ".txt";
}

std::optional<OutputChoice> OutputChoiceNamed(std::string_view key) {
  if (key == "table") return OutputChoice{OutputFormat::TextTable, nullptr};
  if (key == "mvx") return OutputChoice{OutputFormat::FaultSlipData, nullptr};
  // The grid value here is only a filler, since Render tests the field book first.
  if (key == "fieldbook") return OutputChoice{OutputFormat::TextTable, nullptr, true};
  if (const ExportFormat* format = ExportFormatNamed(key)) return OutputChoice{OutputFormat::TextTable, format};
  return std::nullopt;
}

OutputChoice OutputChoiceForFileName(std::string_view path) {
  // Exchange formats are asked first because FormatForFileName yields a grid layout for whatever
  // is left.
  if (const ExportFormat* format = ExportFormatForFileName(path)) return {OutputFormat::TextTable, format};
  return {FormatForFileName(path), nullptr};
}

std::optional<RenderedOutput> Render(const OutputChoice& choice, const FaultDocument& document,
                                     std::string_view inputPath, std::string& error) {
  if (choice.fieldBook) return RenderedOutput{document.LoadedText(), {}};
  if (!choice.exchange) return RenderedOutput{FormatGrid(document.Grid(), choice.grid), {}};
  // The only branch that can fail; the error text is set by ExportDocument.
  auto file = ExportDocument(*choice.exchange, document, BaseNameOf(inputPath), error);
  if (!file) return std::nullopt;
  return RenderedOutput{std::move(file->bytes), LeftOutSummary(file->counts)};
}

}  // namespace kelvane
