#pragma once
// What a file of a document holds, chosen by a name or an extension: one of
// the two layouts that Save writes (the text table, the .mvx file), one of
// the exchange formats, or the field book itself (what an import of another
// program's file wrote). Save, Export Data and the converter choose here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/FaultDocument.h"
#include "export/ExportFormats.h"
#include "presentation/OutputFormats.h"

namespace kelvane {

struct OutputChoice {
  OutputFormat grid = OutputFormat::TextTable;  // where `exchange` is null
  const ExportFormat* exchange = nullptr;
  bool fieldBook = false;  // the field book's text, as loaded

  // The extension of an output named after its input, with its dot.
  std::string_view Extension() const;
};

// The choice that the converter's --format names: table, mvx, fieldbook or an exchange format's key.
std::optional<OutputChoice> OutputChoiceNamed(std::string_view key);

// Which outputs a command offers.
enum class OfferedOutputs {
  SaveLayouts,      // File > Save: ".mvx" gives the fault-slip data file, any other name the text table
  ExchangeFormats,  // File > Export Data: an exchange format's extension, or nothing
  Any,              // the converter: an exchange format's extension, else as Save chooses
};

// The output that the extension of the last component of `path` (in any
// letter case) chooses among those offered; nothing when none fits.
std::optional<OutputChoice> OutputChoiceForFileName(std::string_view path, OfferedOutputs offered);

// What the choice writes for a loaded document; `inputPath` names the data in
// the formats that hold a name. For an exchange format, `counts` says what was
// written and left out, `leftOut` why (empty when nothing was) and
// `leftOutLines` each record left out, by line (LeftOutLines); `states`
// (by record number) adds the tables' state column. Nothing, with `error`
// set, when the bytes cannot be made.
struct RenderedOutput {
  std::string bytes;
  ExportCounts counts;
  std::string leftOut;
  std::string leftOutLines;
};
std::optional<RenderedOutput> Render(const OutputChoice& choice, const FaultDocument& document,
                                     std::string_view inputPath, std::string& error,
                                     const std::vector<std::optional<int>>* states = nullptr);

}  // namespace kelvane
