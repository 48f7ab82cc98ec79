// Which reader opens an input: the user's choice, the extension, the
// content; a field book otherwise, loaded as ever. And the refusals.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "TemporaryFolder.h"
#include "document/FaultDocument.h"
#include "import/ForeignInput.h"

namespace kelvane {
namespace {

const std::string Data = IMPORT_DATA;

TEST(InputChoice, ByExtensionInAnyCase) {
  // The lookups are compared by address, so they must return pointers into the table that
  // ForeignLayouts() hands out, not copies. The dot in "dir.x" checks that a folder's name is not
  // taken for the extension.
  for (const ForeignLayout& layout : ForeignLayouts()) {
    EXPECT_EQ(ForeignLayoutForFileName("dir.x/site" + std::string(layout.extension)), &layout);
    EXPECT_EQ(ForeignLayoutNamed(layout.key), &layout);
  }
  EXPECT_EQ(ForeignLayoutForFileName("SITE.FPL"), ForeignLayoutNamed("fpl"));
  // A bare "fpl" has no dot and "a.fpl/b" has its dot in the folder, so neither names a layout. A
  // null result leaves the choice to later steps.
  for (const char* other : {"site.txt", "site.dat", "site", "fpl", "a.fpl/b"})
    EXPECT_EQ(ForeignLayoutForFileName(other), nullptr) << other;
}

TEST(InputChoice, ByContentOnlyWhereItIsPlainlyALayout) {
  // The leading bytes "PK\x03\x04" are the zip signature, and they are enough to choose xlsx even
  // though no valid archive follows. The fpl case opens with an empty line and a ';' line, which
  // must not stop the rows after them from being recognised.
  const std::pair<std::string, const char*> cases[] = {
      {"PK\x03\x04rest", "xlsx"},
      {"DATA_ID\tDATATYPE\tDIP_DIR\tDIP\r\n", "rgf"},
      {"dipdir;dip;trend;plunge;sense\n1;2;3;4;N\n", "csv"},
      {"\n;LocName=x\n2,120,60,130,58\n21,1,2,3,4\n", "fpl"},
      {"120.0  60.0  130.0  58.0  N\n", "mvx"},
      {"% strike dip rake\n30 60 -90\n", "sdr"},
      {"NS60E 30/40 N\n", nullptr},
      {"# a field book\nN30E60SE 130/58 N\n", nullptr},
      {"2,120,60,130,58\nNS60E 30/40 N\n", nullptr},  // not every data line is a layout's row
      {"30 60 -90\n", nullptr},                       // strike/dip/rake needs its '%' line
      {"", nullptr},
  };
  for (const auto& [bytes, key] : cases) {
    const ForeignLayout* found = ForeignLayoutOfContent(bytes);
    EXPECT_EQ(found, key ? ForeignLayoutNamed(key) : nullptr) << bytes;
  }
}

TEST(InputChoice, FieldBooksLoadAsEver) {
  const TemporaryFolder folder;
  // In this fpl row the last digit of the first field gives the sense, here 2 for N; then come dip
  // direction 120, dip 60, trend 130 and plunge 58.
  const std::string rows = "2,120,60,130,58\n";
  // A .txt is a field book whatever it holds; another name is read by its content.
  for (const auto& [name, imported] : {std::pair{"book.txt", false}, {"book.PRN", false}, {"book.dat", true},
                                       {"book", true}}) {
    FaultDocument document;
    // The empty choice sets neither a field book nor a layout, so only the name and the content
    // decide.
    const OpenedInput opened = OpenInput(document, folder.Write(name, rows), name, {}, Options{});
    ASSERT_TRUE(opened.outcome.Loaded());
    EXPECT_EQ(opened.layout != nullptr, imported) << name;
  }
  // The user's choice overrides both ways.
  InputChoice fieldBook;
  fieldBook.fieldBook = true;
  FaultDocument document;
  OpenedInput opened = OpenInput(document, folder.Write("rows.fpl", rows), "rows.fpl", fieldBook, Options{});
  EXPECT_EQ(opened.layout, nullptr);
  // The text is kept byte for byte, which shows that the fpl reader did not rewrite the row
  // despite the extension.
  EXPECT_EQ(document.LoadedText(), rows);
  InputChoice fpl;
  fpl.layout = ForeignLayoutNamed("fpl");
  opened = OpenInput(document, folder.Write("rows.txt", rows), "rows.txt", fpl, Options{});
  EXPECT_EQ(opened.layout, ForeignLayoutNamed("fpl"));
  EXPECT_EQ(opened.Summary(), "read as TectonicsFP fault planes: 1 of 1 row became records, 0 problems "
                              "(fields separated by commas)");
}

TEST(InputChoice, StandardInputIsReadByItsContent) {
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const std::string rows = "% strike dip rake\n30 60 -90\n";
  // Writing before anyone reads works only because these 28 bytes fit in the pipe's buffer; a
  // larger text could block here forever. The write end is then closed so that the reader meets
  // the end of the input.
  ASSERT_EQ(::write(pipe[1], rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
  ::close(pipe[1]);
  FaultDocument document;
  // "<stdin>" carries no extension, so the '%' line in the content has to select sdr.
  const OpenedInput opened = OpenInputFrom(document, pipe[0], "<stdin>", {}, Options{});
  ::close(pipe[0]);
  ASSERT_TRUE(opened.outcome.Loaded());
  EXPECT_EQ(opened.layout, ForeignLayoutNamed("sdr"));
  EXPECT_EQ(document.FaultCount(), 1);
}

TEST(InputChoice, RefusalsNameTheFileAndTheLimit) {
  const TemporaryFolder folder;
  std::string tooLong;
  // The loop runs from 0 through MaximumLines, giving one line more than the limit.
  for (int i = 0; i <= MaximumLines; ++i) tooLong += "2,120,60,130,58\n";
  FaultDocument document;
  OpenedInput opened = OpenInput(document, folder.Write("long.fpl", tooLong), "long.fpl", {}, Options{});
  EXPECT_EQ(opened.outcome.kind, LoadOutcome::Kind::TooManyLines);
  EXPECT_EQ(opened.outcome.message,
            "The data file contains too many data: it holds more than 32766 lines, the most a field book holds.");
  tooLong.pop_back();  // the same number of lines, the last one without its end
  // Cutting after the last remaining line break drops the whole unended row, leaving exactly
  // MaximumLines rows. The break that ends the last of them must not count as another line.
  tooLong.erase(tooLong.rfind('\n') + 1);
  ASSERT_TRUE(OpenInput(document, folder.Write("full.fpl", tooLong), "full.fpl", {}, Options{}).outcome.Loaded());
  EXPECT_EQ(document.FaultCount(), MaximumLines);

  // The message shows the name passed as the third argument, not the path in the temporary folder.
  opened = OpenInput(document, folder.PathOf("missing.fpl"), "missing.fpl", {}, Options{});
  EXPECT_EQ(opened.outcome.message, "Cannot open the file missing.fpl: No such file or directory");
  EXPECT_EQ(document.FaultCount(), MaximumLines);  // a refusal changes nothing

  // Once the extension has picked a reader, a header it cannot use is a refusal; the file does not
  // fall back to being a field book.
  opened = OpenInput(document, folder.Write("nothing.rgf", "NAME\tVALUE\n"), "nothing.rgf", {}, Options{});
  EXPECT_EQ(opened.outcome.message,
            "Cannot read the file nothing.rgf as SG2PS: its header does not name the columns DIP_DIR, DIP, L_DIP_DIR, "
            "L_DIP and SENSE of an SG2PS file");
  opened = OpenInput(document, folder.Write("zip.xlsx", "PK\x03\x04 not a zip"), "zip.xlsx", {}, Options{});
  EXPECT_EQ(opened.outcome.message, "Cannot read the file zip.xlsx as Excel workbook: it is not a zip file");
  // The content resembles a CSV header, but the extension is consulted first, so the workbook
  // reader gets the file and refuses it.
  opened = OpenInput(document, folder.Write("text.xlsx", "dip,dip_direction\n"), "text.xlsx", {}, Options{});
  EXPECT_EQ(opened.outcome.message, "Cannot read the file text.xlsx as Excel workbook: it is not a zip file");
}

// A NUL ends the text, as in a field book; the import says where.
TEST(InputChoice, ANulEndsTheTextWithAWarning) {
  const TemporaryFolder folder;
  // The NUL is appended as a char because a string built from a literal would stop at it. It cuts
  // the second row before any line break, and that row must still count as a fault.
  const std::string bytes = std::string("2,120,60,130,58\n2,90,60,90,60") + '\0' + "garbage\n";
  FaultDocument document;
  const OpenedInput opened = OpenInput(document, folder.Write("nul.fpl", bytes), "nul.fpl", {}, Options{});
  ASSERT_TRUE(opened.outcome.Loaded());
  EXPECT_EQ(document.FaultCount(), 2);
  const Problem& last = document.Problems().All().back();
  EXPECT_EQ(last.code, "import-ends-at-nul");
  EXPECT_EQ(last.line, 2);  // the line the NUL stands on
}

}  // namespace
}  // namespace kelvane
