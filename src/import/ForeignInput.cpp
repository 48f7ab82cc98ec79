/*
 * Opens an input into a FaultDocument, either as a field book or through a foreign layout.
 * OpenInput and OpenInputFrom wrap a path or a descriptor in a Source, Open turns an exception
 * into a refusal, and Opened does the work: it settles the layout, reads the bytes, lets the
 * layout convert them and loads the resulting text with its origin. The layout, counts and notes
 * reach OpenedInput only after that load succeeded, and without a layout Counts and Summary give
 * an empty string.
 */
#include "import/ForeignInput.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <new>

#include "conversion/Letters.h"
#include "files/FileReading.h"
#include "records/TextLines.h"

namespace kelvane {

namespace {

// The names the window's open dialog offers for field books.
bool NamesAFieldBook(std::string_view path) {
  // Compared in upper case, so "a.txt" and "A.TXT" count alike.
  const std::string name = UpperCase(FileNameOf(path));
  return name.ends_with(".TXT") || name.ends_with(".PRN");
}

// Where the input's bytes come from: as text (up to a NUL, refused past the
// line limit) or whole (a workbook).
struct Source {
  std::string path;  // empty for a descriptor
  std::function<InputText(bool whole)> read;
};

// A NUL ended the text at its last line: the import says so there.
void MarkNul(ImportedBook& book, std::string_view text) {
  int line = static_cast<int>(SplitIntoLines(text).size());
  // After a final line break the NUL stood at the start of a further line, hence one more.
  if (text.empty() || text.back() == '\n' || text.back() == '\r') ++line;
  ForeignOrigin& origin = *book.origin;
  // Both texts get the same line breaks: the document loads the book's text, while the problem
  // hangs on the origin's line, so their line numbers must agree.
  while (static_cast<int>(origin.lines.size()) < line) {
    ForeignLine blank;
    blank.start = origin.text.size();
    origin.lines.push_back(blank);
    origin.text += '\n';
    book.text += '\n';
  }
  Problem problem{line, 1, 0, Severity::Warning, ImportCode::EndsAtNul,
                  "a NUL byte ends the text here; nothing after it was read", 0};
  problem.textColumn = 1;
  origin.lines[static_cast<std::size_t>(line - 1)].problems.push_back(std::move(problem));
  ++book.problems;
}

OpenedInput Opened(FaultDocument& document, const Source& source, const std::string& name, const InputChoice& choice,
                   const Options& options, const ProgressCallback& progress) {
  OpenedInput opened;
  if (progress) progress(1);
  const ForeignLayout* layout = choice.layout;
  InputText text;
  bool read = false;  // whether `text` holds the input
  // A layout or field book named by the choice skips all guessing. Otherwise a file name that a
  // layout claims decides first; a .TXT or .PRN name then means a field book without a look at its
  // content, and what remains, such as a descriptor, is judged by its text.
  if (!layout && !choice.fieldBook) {
    if (!source.path.empty()) layout = ForeignLayoutForFileName(source.path);
    if (!layout && (source.path.empty() || !NamesAFieldBook(source.path))) {
      text = source.read(false);
      read = true;
      // After a failed read the layout stays null, and the document's Load below receives the
      // failed text and gives the refusal.
      if (text.outcome == InputText::Outcome::Read) layout = ForeignLayoutOfContent(text.text);
    }
  }
  if (!layout) {
    // A field book, loaded as ever: read by the document itself where nothing was read yet.
    if (read) opened.outcome = document.Load(std::move(text), name, options, progress);
    else if (!source.path.empty()) opened.outcome = document.Load(source.path, name, options, progress);
    else opened.outcome = document.Load(source.read(false), name, options, progress);
    return opened;
  }
  if (read && layout->binary) {
    // The text stopped at the workbook's first NUL: read it again whole.
    if (source.path.empty()) {
      opened.outcome = {LoadOutcome::Kind::CannotOpen,
                        "Cannot read " + name + " as a workbook from a stream: give --input-format xlsx"};
      return opened;
    }
    read = false;
  }
  // Text already read to find the layout is used again; a binary layout needs the bytes beyond a
  // NUL as well.
  if (!read) text = source.read(layout->binary);
  if (text.outcome != InputText::Outcome::Read) {
    // Refused as a field book would be, with the same messages.
    opened.outcome = document.Load(std::move(text), name, options, progress);
    return opened;
  }
  ImportContext context{source.path, options.decimalSeparator, choice.columns};
  ImportResult result = layout->read(text.text, context);
  const std::string cannot = "Cannot read the file " + name + " as " + std::string(layout->name) + ": ";
  switch (result.kind) {
    case ImportResult::Kind::CannotRead:
      opened.outcome = {LoadOutcome::Kind::CannotOpen, cannot + result.message};
      return opened;
    case ImportResult::Kind::NeedsColumns:
      opened.outcome = {LoadOutcome::Kind::CannotOpen, cannot + result.message};
      // The header goes back with the refusal; a later call can give the columns in the choice,
      // which reach the layout through the context.
      opened.header = std::move(result.header);
      return opened;
    case ImportResult::Kind::TooManyLines:
      opened.outcome = {LoadOutcome::Kind::TooManyLines, result.message};
      return opened;
    case ImportResult::Kind::Imported:
      break;
  }
  ImportedBook& book = result.book;
  // Has to run before LoadText and before the counts are taken, since it can lengthen the book's
  // text and adds a problem.
  if (text.endedAtNul) MarkNul(book, text.text);
  opened.outcome = document.LoadText(book.text, name, options, progress, book.origin);
  if (!opened.outcome.Loaded()) return opened;
  opened.layout = layout;
  opened.rows = book.rows;
  opened.records = book.records;
  opened.problems = book.problems;
  opened.notes = std::move(book.notes);
  return opened;
}

// Memory that runs short while the file is read or imported refuses the
// file by name, as a field book's load does, and changes nothing.
OpenedInput Open(FaultDocument& document, const Source& source, const std::string& name, const InputChoice& choice,
                 const Options& options, const ProgressCallback& progress) {
  try {
    return Opened(document, source, name, choice, options, progress);
  } catch (const std::exception& failure) {
    if (progress) progress(0);
    OpenedInput refused;
    // A failed allocation is reported in the system's words for ENOMEM, any other exception in its
    // own.
    const std::string reason = dynamic_cast<const std::bad_alloc*>(&failure) ? std::strerror(ENOMEM) : failure.what();
    refused.outcome = {LoadOutcome::Kind::CannotOpen, "Cannot open the file " + name + ": " + reason};
    return refused;
  }
}

}  // namespace

std::string OpenedInput::Counts() const {
  if (!layout) return {};
  return std::string(layout->name) + ": " + std::to_string(records) + " of " + std::to_string(rows) +
         (rows == 1 ? " row" : " rows") + " became records, " + std::to_string(problems) +
         (problems == 1 ? " problem" : " problems");
}

std::string OpenedInput::Summary() const {
  if (!layout) return {};
  std::string summary = "read as " + Counts();
  // All notes share one pair of parentheses: notes a and b give " (a; b)".
  for (std::size_t i = 0; i < notes.size(); ++i) summary += (i == 0 ? " (" : "; ") + notes[i];
  if (!notes.empty()) summary += ')';
  return summary;
}

OpenedInput OpenInput(FaultDocument& document, const std::string& path, const std::string& name,
                      const InputChoice& choice, const Options& options, const ProgressCallback& progress) {
  // The lambda holds `path` by reference, which is enough because Open uses the source only during
  // this call.
  const Source source{path, [&path](bool whole) { return whole ? ReadBytesFile(path) : ReadTextFile(path, MaximumLines); }};
  return Open(document, source, name, choice, options, progress);
}

OpenedInput OpenInputFrom(FaultDocument& document, int descriptor, const std::string& name, const InputChoice& choice,
                          const Options& options, const ProgressCallback& progress) {
  // The empty path tells Opened that this is a descriptor, so no layout is sought by file name.
  const Source source{{}, [descriptor](bool whole) {
                        return whole ? ReadBytesFrom(descriptor) : ReadTextFrom(descriptor, MaximumLines);
                      }};
  return Open(document, source, name, choice, options, progress);
}

std::string FieldBookNameFor(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // After a slash, the dot must not open the file name: "d/a.mvx" becomes "d/a.txt", but "d/.mvx"
  // becomes "d/.mvx.txt". A dot in a folder's name does not count either: "d.x/a" becomes
  // "d.x/a.txt".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExtension ? path.substr(0, dot) : path) + ".txt";
}

}  // namespace kelvane
