/*
 * Turns a format key or a file's extension into an OutputChoice, and an OutputChoice into the
 * bytes to write. Render tests fieldBook first, then a null exchange, so a choice with fieldBook
 * set never reaches the grid or an exchange format.
 */
#include "export/OutputChoice.h"

namespace kelvane {

std::string_view OutputChoice::Extension() const {
  if (exchange) return exchange->extension;
  if (fieldBook) return ".txt";
  return grid == OutputFormat::FaultSlipData ? ".mvx" : ".txt";
}

std::optional<OutputChoice> OutputChoiceNamed(std::string_view key) {
  if (key == "table") return OutputChoice{OutputFormat::TextTable, nullptr};
  if (key == "mvx") return OutputChoice{OutputFormat::FaultSlipData, nullptr};
  if (key == "fieldbook") return OutputChoice{OutputFormat::TextTable, nullptr, true};
  // The three fixed keys are compared first, so an exchange format with one of those keys could
  // not be chosen here.
  if (const ExportFormat* format = ExportFormatNamed(key)) return OutputChoice{OutputFormat::TextTable, format};
  return std::nullopt;
}

std::optional<OutputChoice> OutputChoiceForFileName(std::string_view path, OfferedOutputs offered) {
  // With SaveLayouts the exchange formats are not even looked up, so a name with an exchange
  // extension still goes to FormatForFileName below.
  const ExportFormat* format = offered == OfferedOutputs::SaveLayouts ? nullptr : ExportFormatForFileName(path);
  if (format) return OutputChoice{OutputFormat::TextTable, format};
  if (offered == OfferedOutputs::ExchangeFormats) return std::nullopt;
  return OutputChoice{FormatForFileName(path), nullptr};
}

std::optional<RenderedOutput> Render(const OutputChoice& choice, const FaultDocument& document,
                                     std::string_view inputPath, std::string& error,
                                     const std::vector<std::optional<int>>* states) {
  // Must precede the next test: a field book choice has a null exchange too and would come out as
  // a grid.
  if (choice.fieldBook) return RenderedOutput{document.LoadedText(), {}, {}, {}};
  if (!choice.exchange) return RenderedOutput{FormatGrid(document.Grid(), choice.grid), {}, {}, {}};
  auto file = ExportDocument(*choice.exchange, document, BaseNameOf(inputPath), error, states);
  if (!file) return std::nullopt;
  std::string leftOut = LeftOutSummary(file->counts);
  return RenderedOutput{std::move(file->bytes), file->counts, std::move(leftOut), std::move(file->leftOutLines)};
}

}  // namespace kelvane
