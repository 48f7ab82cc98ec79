/*
 * Reads the cells of a zipped XML workbook's first sheet from bytes in memory, calling minizip and
 * expat through functions looked up at run time. File callbacks serve the bytes to minizip, and
 * PartParser feeds an unpacked part to expat in chunks. ReadFirstSheet keeps a fixed order:
 * libraries, the path of the sheet's part, the shared strings, then the sheet, whose cells may
 * point into those strings. One zip handle serves these steps, with one part open at a time.
 * Handlers choose where character data goes by setting the parser's text pointer, and a failing
 * step leaves its words in a shared reason string.
 */
#include "import/WorkbookSheet.h"

#include <dlfcn.h>
#include <expat.h>
#include <minizip/unzip.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace kelvane {

namespace {

// The functions of the two libraries that reading needs, with their declared types.
struct Libraries {
  // decltype takes the type from the library's own header without evaluating the name, so these
  // members create no link-time need for either library.
  decltype(&::unzOpen2_64) open;
  decltype(&::unzLocateFile) locate;
  decltype(&::unzOpenCurrentFile) openPart;
  decltype(&::unzReadCurrentFile) readPart;
  decltype(&::unzCloseCurrentFile) closePart;
  decltype(&::unzClose) close;
  decltype(&::XML_ParserCreate) newParser;
  decltype(&::XML_SetUserData) setUserData;
  decltype(&::XML_SetElementHandler) setElementHandler;
  decltype(&::XML_SetCharacterDataHandler) setCharacterHandler;
  decltype(&::XML_Parse) parse;
  decltype(&::XML_StopParser) stop;
  decltype(&::XML_GetErrorCode) errorCode;
  decltype(&::XML_ErrorString) errorText;
  decltype(&::XML_ParserFree) freeParser;
};

// Loads both libraries once for the rest of the run; nothing, with `reason`
// set, when one or a function is missing.
const Libraries* LoadLibraries(std::string& reason) {
  // The static runs its initializer once, even with several threads calling, and keeps a failure
  // as well as a success: later calls get the same reason again without another attempt. The
  // library handles are never closed, so the function pointers stay valid.
  static const auto loaded = []() -> std::pair<std::optional<Libraries>, std::string> {
    void* zip = ::dlopen(KELVANE_MINIZIP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!zip) return {std::nullopt, ::dlerror()};
    void* xml = ::dlopen(KELVANE_EXPAT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!xml) return {std::nullopt, ::dlerror()};
    Libraries functions{};
    bool found = true;
    // The cast takes its type from the member passed in, so a name paired with the wrong member
    // would still compile. One null lookup keeps found false through the later ones.
    auto find = [&](void* library, auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
      found = found && function;
    };
    find(zip, functions.open, "unzOpen2_64");
    find(zip, functions.locate, "unzLocateFile");
    find(zip, functions.openPart, "unzOpenCurrentFile");
    find(zip, functions.readPart, "unzReadCurrentFile");
    find(zip, functions.closePart, "unzCloseCurrentFile");
    find(zip, functions.close, "unzClose");
    find(xml, functions.newParser, "XML_ParserCreate");
    find(xml, functions.setUserData, "XML_SetUserData");
    find(xml, functions.setElementHandler, "XML_SetElementHandler");
    find(xml, functions.setCharacterHandler, "XML_SetCharacterDataHandler");
    find(xml, functions.parse, "XML_Parse");
    find(xml, functions.stop, "XML_StopParser");
    find(xml, functions.errorCode, "XML_GetErrorCode");
    find(xml, functions.errorText, "XML_ErrorString");
    find(xml, functions.freeParser, "XML_ParserFree");
    if (!found) return {std::nullopt, "minizip or expat lacks a function the workbook needs"};
    return {functions, {}};
  }();
  if (!loaded.first) reason = loaded.second;
  return loaded.first ? &*loaded.first : nullptr;
}

// The workbook's bytes as minizip's file: reading and seeking in memory.
struct MemoryFile {
  std::string_view bytes;
  // Never beyond bytes.size(): ReadMemory clips its count and SeekMemory refuses a larger place,
  // which keeps the subtractions in both from wrapping around.
  std::size_t at = 0;
};

// The opaque pointer is the MemoryFile that ReadFirstSheet puts last in its function table;
// returned here, it becomes the stream the other callbacks receive. The file name is ignored.
voidpf OpenMemory(voidpf opaque, const void*, int) { return opaque; }
uLong ReadMemory(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* file = static_cast<MemoryFile*>(stream);
  // A read across the end gives only what is left: with 10 bytes remaining, a request for 64
  // copies 10, and the next one returns 0.
  const std::size_t count = std::min<std::size_t>(size, file->bytes.size() - file->at);
  std::memcpy(buffer, file->bytes.data() + file->at, count);
  file->at += count;
  return static_cast<uLong>(count);
}
uLong WriteMemory(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T TellMemory(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->at; }
long SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* file = static_cast<MemoryFile*>(stream);
  const std::size_t base = origin == ZLIB_FILEFUNC_SEEK_CUR ? file->at : origin == ZLIB_FILEFUNC_SEEK_END ? file->bytes.size() : 0;
  // The offset is unsigned and counted forward from base. In 100 bytes with the place at 40, a
  // relative seek of 60 reaches the end and 61 is refused; from the end only 0 is accepted.
  if (offset > file->bytes.size() - base) return -1;
  file->at = base + static_cast<std::size_t>(offset);
  return 0;
}
// Nothing to release: the MemoryFile is a local of ReadFirstSheet, which closes the zip before it
// goes.
int CloseMemory(voidpf, voidpf) { return 0; }
int MemoryError(voidpf, voidpf) { return 0; }

// An element's name without its namespace prefix.
std::string_view LocalName(const XML_Char* name) {
  const std::string_view full(name);
  const std::size_t colon = full.rfind(':');
  return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

const XML_Char* Attribute(const XML_Char** attributes, std::string_view local) {
  // Expat passes names and values alternately, ended by a null, hence the step of two. Prefixes
  // are dropped from the names, so "id" finds r:id but not sheetId.
  for (; attributes && *attributes; attributes += 2)
    if (LocalName(attributes[0]) == local) return attributes[1];
  return nullptr;
}

// One XML part, parsed as it unpacks: elements open and close, text comes between.
class PartParser {
 public:
  // Both handlers must be set before Parse, which calls them unchecked: an empty std::function
  // would throw from inside expat.
  std::function<void(std::string_view name, const XML_Char** attributes)> opened;
  std::function<void(std::string_view name)> closed;
  std::string* text = nullptr;  // where characters go, while not null
  bool stopped = false;         // a handler asked to stop

  // False with `reason` set when the part is missing, too large or not XML.
  bool Parse(const Libraries& lib, unzFile zip, const std::string& part, std::string& reason) {
    if (lib.locate(zip, part.c_str(), 0) != UNZ_OK || lib.openPart(zip) != UNZ_OK) {
      reason = "it holds no part " + part;
      return false;
    }
    XML_Parser parser = lib.newParser(nullptr);
    // The C callbacks get this object back as their first argument, so it must stay in place until
    // Parse returns.
    lib.setUserData(parser, this);
    lib.setElementHandler(
        parser,
        [](void* self, const XML_Char* name, const XML_Char** attributes) {
          static_cast<PartParser*>(self)->opened(LocalName(name), attributes);
        },
        [](void* self, const XML_Char* name) { static_cast<PartParser*>(self)->closed(LocalName(name)); });
    lib.setCharacterHandler(parser, [](void* self, const XML_Char* characters, int length) {
      auto* parser = static_cast<PartParser*>(self);
      // Expat may deliver one run of text in several pieces, for instance where a chunk ends, so
      // pieces are appended and the handlers clear the string themselves.
      if (parser->text) parser->text->append(characters, static_cast<std::size_t>(length));
    });
    parser_ = parser;
    bool good = true;
    std::size_t total = 0;
    char buffer[1 << 16];
    for (;;) {
      const int count = lib.readPart(zip, buffer, sizeof buffer);
      if (count < 0) {
        reason = "its part " + part + " cannot be unpacked";
        good = false;
        break;
      }
      // Counts the bytes really unpacked and checks them before they are parsed, so the limit does
      // not depend on a size the zip declares.
      total += static_cast<std::size_t>(count);
      if (total > MostPartBytes) {
        reason = "its part " + part + " unpacks to more than " + std::to_string(MostPartBytes >> 20) + " MiB";
        good = false;
        break;
      }
      // The empty read at the end of the part is passed on as the final call, which lets expat
      // report a document that breaks off early. A stop asked for by a handler also comes back as
      // an error; it is told apart by stopped and counts as success.
      if (lib.parse(parser, buffer, count, count == 0) == XML_STATUS_ERROR) {
        if (!stopped) {
          reason = "its part " + part + " is not XML: " + lib.errorText(lib.errorCode(parser));
          good = false;
        }
        break;
      }
      if (count == 0 || stopped) break;
    }
    lib.freeParser(parser);
    lib.closePart(zip);
    return good;
  }

  // For handlers only, while Parse runs: parser_ refers to a live parser just for that time.
  // XML_FALSE makes the stop final, not a pause.
  void Stop(const Libraries& lib) {
    stopped = true;
    lib.stop(parser_, XML_FALSE);
  }

 private:
  XML_Parser parser_ = nullptr;
};

// The column number of a cell reference such as "AB7".
int ColumnOf(const XML_Char* reference) {
  int column = 0;
  // Letters are digits of base 26 running from 1 to 26: "AB7" gives 1, then 1 * 26 + 2 = 28, and
  // the 7 ends the loop. A reference without leading capitals gives 0, which the sheet's reader
  // drops.
  for (const char* c = reference; c && *c >= 'A' && *c <= 'Z'; ++c) column = column * 26 + (*c - 'A' + 1);
  return column;
}

// The path of the first sheet's part, from the workbook and its relationships.
std::optional<std::string> FirstSheetPart(const Libraries& lib, unzFile zip, std::string& reason) {
  std::string id;
  PartParser workbook;
  workbook.opened = [&](std::string_view name, const XML_Char** attributes) {
    // Only the first sheet element that carries an id counts, in the order the workbook lists
    // them.
    if (name != "sheet" || !id.empty()) return;
    if (const XML_Char* value = Attribute(attributes, "id")) id = value;
  };
  workbook.closed = [](std::string_view) {};
  if (!workbook.Parse(lib, zip, "xl/workbook.xml", reason)) return std::nullopt;
  if (id.empty()) {
    reason = "its workbook names no sheet";
    return std::nullopt;
  }
  std::string target;
  PartParser relationships;
  relationships.opened = [&](std::string_view name, const XML_Char** attributes) {
    const XML_Char* value = Attribute(attributes, "Id");
    if (name == "Relationship" && value && id == value)
      if (const XML_Char* path = Attribute(attributes, "Target")) target = path;
  };
  relationships.closed = [](std::string_view) {};
  if (!relationships.Parse(lib, zip, "xl/_rels/workbook.xml.rels", reason)) return std::nullopt;
  if (target.empty()) {
    reason = "its first sheet has no part";
    return std::nullopt;
  }
  // A target with a leading slash starts at the root of the zip, whose part names have no slash;
  // others are relative to xl/, so "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
  return target.front() == '/' ? target.substr(1) : "xl/" + target;
}

// The shared strings, in order; an absent part is an empty list.
std::optional<std::vector<std::string>> SharedStrings(const Libraries& lib, unzFile zip, std::string& reason) {
  std::vector<std::string> strings;
  // Tested before Parse, which would report the absent part as a failure.
  if (lib.locate(zip, "xl/sharedStrings.xml", 0) != UNZ_OK) return strings;
  PartParser parser;
  std::string current;
  int phonetic = 0;  // inside a reading aid, whose text is no part of the string
  parser.opened = [&](std::string_view name, const XML_Char**) {
    // Cleared per si, not per t: a string of several formatted runs holds several t elements, and
    // their texts join into one entry. Entries are pushed even when empty, since cells refer to
    // them by position.
    if (name == "si") current.clear();
    else if (name == "rPh") ++phonetic;
    else if (name == "t" && phonetic == 0) parser.text = &current;
  };
  parser.closed = [&](std::string_view name) {
    if (name == "t") parser.text = nullptr;
    else if (name == "rPh") --phonetic;
    else if (name == "si") strings.push_back(current);
  };
  if (!parser.Parse(lib, zip, "xl/sharedStrings.xml", reason)) return std::nullopt;
  return strings;
}

}  // namespace

SheetReading ReadFirstSheet(std::string_view workbook, int mostRows) {
  SheetReading reading;
  // Failure is the starting state, so the early returns need only a reason; Read is set at the
  // very end.
  reading.outcome = SheetReading::Outcome::CannotRead;
  const Libraries* lib = LoadLibraries(reading.reason);
  if (!lib) {
    reading.reason = "the workbook libraries cannot be loaded: " + reading.reason;
    return reading;
  }
  MemoryFile file{workbook, 0};
  zlib_filefunc64_def functions{OpenMemory, ReadMemory, WriteMemory, TellMemory, SeekMemory, CloseMemory, MemoryError,
                                &file};
  unzFile zip = lib->open("workbook", &functions);
  if (!zip) {
    reading.reason = "it is not a zip file";
    return reading;
  }
  const auto part = FirstSheetPart(*lib, zip, reading.reason);
  // Skipped when the sheet's part was not found, which keeps the first reason from being
  // overwritten.
  const auto shared = part ? SharedStrings(*lib, zip, reading.reason) : std::nullopt;
  if (part && shared) {
    PartParser sheet;
    SheetRow row;
    SheetCell cell;
    std::string type, value;
    int phonetic = 0;
    sheet.opened = [&](std::string_view name, const XML_Char** attributes) {
      if (name == "row") {
        const XML_Char* number = Attribute(attributes, "r");
        // A row without a number follows the one before it, and the first such row is 1.
        row = {number ? std::atoi(number) : row.row + 1, {}};
        // The number decides, not the count of rows: with mostRows 1000, a lone row numbered 1001
        // ends the reading. Text that atoi cannot read gives 0 and is refused too.
        if (row.row > mostRows || row.row < 1) {
          reading.outcome = SheetReading::Outcome::TooManyRows;
          sheet.Stop(*lib);
        }
      } else if (name == "c") {
        const XML_Char* reference = Attribute(attributes, "r");
        cell = {reference ? ColumnOf(reference) : (row.cells.empty() ? 1 : row.cells.back().column + 1), {}};
        const XML_Char* cellType = Attribute(attributes, "t");
        type = cellType ? cellType : "n";
        value.clear();
      } else if (name == "rPh") {
        ++phonetic;
      } else if ((name == "v" || name == "t") && phonetic == 0) {
        sheet.text = &value;
      }
    };
    sheet.closed = [&](std::string_view name) {
      if (name == "v" || name == "t") {
        sheet.text = nullptr;
      } else if (name == "rPh") {
        --phonetic;
      } else if (name == "c") {
        if (type == "s") {
          const std::size_t index = static_cast<std::size_t>(std::atol(value.c_str()));
          // An index outside the list gives an empty text, and the cell is then left out like
          // other empty ones.
          cell.text = index < shared->size() ? (*shared)[index] : std::string();
        } else if (type == "b") {
          cell.text = value == "1" ? "TRUE" : "FALSE";
        } else {
          cell.text = value;
        }
        if (!cell.text.empty() && cell.column > 0) row.cells.push_back(std::move(cell));
      } else if (name == "row") {
        // Moving the row takes its cells but leaves its number, which the next unnumbered row
        // counts from.
        if (!row.cells.empty()) reading.rows.push_back(std::move(row));
        row.cells.clear();
      }
    };
    // A stopped parse also returns true, so the outcome must be checked before it is set to Read.
    if (sheet.Parse(*lib, zip, *part, reading.reason) && reading.outcome != SheetReading::Outcome::TooManyRows)
      reading.outcome = SheetReading::Outcome::Read;
  }
  lib->close(zip);
  return reading;
}

}  // namespace kelvane
