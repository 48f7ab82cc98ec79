#pragma once
// What the converter writes: one of the two layouts that Save writes (the
// text table, the .mvx file) or one of the exchange formats.

#include <optional>
#include <string>
#include <string_view>

#include "document/FaultDocument.h"
#include "export/ExportFormats.h"
#include "presentation/OutputFormats.h"

namespace kelvane {

struct OutputChoice {
  OutputFormat grid = OutputFormat::TextTable;  // where `exchange` is null
  const ExportFormat* exchange = nullptr;

  // The extension of an output named after its input, with its dot.
  std::string_view Extension() const;
};

// The choice that --format names: table, mvx or an exchange format's key.
std::optional<OutputChoice> OutputChoiceNamed(std::string_view key);

// The choice by the output's extension: an exchange format's, else as Save chooses.
OutputChoice OutputChoiceForFileName(std::string_view path);

// What the choice writes for a loaded document; `inputPath` names the data in
// the formats that hold a name; `states` (by record number) adds the tables'
// state column. `leftOut` says which records were left out
// and why (empty when none). Nothing, with `error` set, when the bytes cannot be made.
struct RenderedOutput {
  std::string bytes;
  std::string leftOut;
};
std::optional<RenderedOutput> Render(const OutputChoice& choice, const FaultDocument& document,
                                     std::string_view inputPath, std::string& error,
                                     const std::vector<std::optional<int>>* states = nullptr);

}  // namespace kelvane
