#pragma once
// The layouts of other programs' files that Kelvane reads, one table row
// each: its name, its key and extension, and its reader, which writes the
// field book. Which one reads a file: --input-format (the window has no
// such choice), else the extension, else the content (ForeignLayoutOfContent).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "import/FieldBookWriter.h"
#include "import/TableColumns.h"

namespace kelvane {

struct ImportContext {
  std::string path;            // the file's path, for a settings file beside it; empty for standard input
  char decimalSeparator = '.';  // of the field book's trend/plunge numbers, as the conversion reads them
  std::optional<ColumnChoice> columns;  // a table's columns as the user named them
};

struct ImportResult {
  enum class Kind { Imported, CannotRead, TooManyLines, NeedsColumns };
  Kind kind = Kind::Imported;
  ImportedBook book;
  std::string message;              // why it cannot be read
  std::vector<std::string> header;  // NeedsColumns: the first row's cells, to name the columns by
};

using ForeignReader = ImportResult (*)(std::string_view bytes, const ImportContext& context);

struct ForeignLayout {
  std::string_view key;        // the --input-format name
  std::string_view name;       // as the window's filters and notes name it
  std::string_view extension;  // with its dot
  bool binary;                 // read whole, NUL bytes included (a workbook)
  ForeignReader read;
};

std::span<const ForeignLayout> ForeignLayouts();
const ForeignLayout* ForeignLayoutNamed(std::string_view key);
// By the extension of the path's last component, in any letter case.
const ForeignLayout* ForeignLayoutForFileName(std::string_view path);
// By the content of a file whose extension names no layout: a zip (a
// workbook), an SG2PS header, a table header that names a plane's columns,
// or first data rows (up to five) that are all rows of numbers of one layout
// (TectonicsFP, strike/dip/rake after '%' lines, fault-slip data). Nothing
// for anything else, a field book above all: its records are never rows of
// numbers or headers.
const ForeignLayout* ForeignLayoutOfContent(std::string_view bytes);

// The readers.
ImportResult ReadCsvTable(std::string_view bytes, const ImportContext& context);
ImportResult ReadWorkbook(std::string_view bytes, const ImportContext& context);
ImportResult ReadTectonicsFp(std::string_view bytes, const ImportContext& context);
ImportResult ReadSg2ps(std::string_view bytes, const ImportContext& context);
ImportResult ReadSatsi(std::string_view bytes, const ImportContext& context);
ImportResult ReadMichael(std::string_view bytes, const ImportContext& context);
ImportResult ReadStrikeDipRake(std::string_view bytes, const ImportContext& context);
ImportResult ReadFaultSlipData(std::string_view bytes, const ImportContext& context);

}  // namespace kelvane
