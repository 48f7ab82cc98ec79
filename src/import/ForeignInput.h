#pragma once
// Opening an input in either program: a field book as ever, or another
// program's file through its layout's reader, whose field book the document
// then loads. Which: the user's choice (--input-format), else the
// extension (a layout's; .txt and .prn are field books), else the content
// (ForeignLayoutOfContent), else a field book.

#include <optional>
#include <string>
#include <vector>

#include "document/FaultDocument.h"
#include "import/ForeignLayouts.h"

namespace kelvane {

struct InputChoice {
  const ForeignLayout* layout = nullptr;  // the user's choice of layout
  bool fieldBook = false;                 // the user's choice: a field book, whatever the name
  std::optional<ColumnChoice> columns;    // a table's columns as the user named them
};

struct OpenedInput {
  LoadOutcome outcome;  // as a field book's load; CannotOpen also for a file its layout cannot read
  const ForeignLayout* layout = nullptr;  // the layout read; null for a field book
  int rows = 0, records = 0, problems = 0;
  std::vector<std::string> notes;
  // A table whose columns the header does not name: its first row's cells,
  // to name them by (the window's dialog); the outcome says what is missing.
  std::optional<std::vector<std::string>> header;

  // "TectonicsFP fault planes: 117 of 120 rows became records, 3 problems";
  // empty for a field book.
  std::string Counts() const;
  // "read as " and the counts, then how the file was read: "(fields separated by commas)".
  std::string Summary() const;
};

// Opens `path` into `document`; `name` is how messages and the status bar name it.
OpenedInput OpenInput(FaultDocument& document, const std::string& path, const std::string& name,
                      const InputChoice& choice, const Options& options, const ProgressCallback& progress = {});
// The same from an open descriptor (the converter's standard input), read
// from where it stands; only the content and the user's choice decide.
OpenedInput OpenInputFrom(FaultDocument& document, int descriptor, const std::string& name, const InputChoice& choice,
                          const Options& options, const ProgressCallback& progress = {});

// The field book's name for an imported file: its extension made ".txt" (x.fpl → x.txt).
std::string FieldBookNameFor(const std::string& path);

}  // namespace kelvane
