// The converter reading other programs' files: it routes them through the
// import (each layout's reading is tested in tests/import), says what was
// read, lists the file's problems at its lines and columns, writes the field
// book, and takes --input-format and --columns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConverterProcess.h"

namespace kelvane::testing {
namespace {

// Feeds the converter files in foreign layouts and checks the three things a user gets back: the
// exit status, the messages and the converted text. Small inputs are written into a scratch folder
// so that the expected record can be worked out from the row beside it, while larger ones come
// from the data folder. Status 1 stands for a file that has errors or cannot be read, and status 2
// for a wrong command line.
const std::string Site = DataPath("import/site.fpl");
// Starts at the colon because the message opens with the input's path, which the test puts in
// front.
const std::string SiteRead =
    ": read as TectonicsFP fault planes: 4 of 11 rows became records, 7 problems (fields separated by commas)\n";

TEST(ImportCommand, ConvertsAForeignFileAndSaysWhatItRead) {
  ScratchFolder folder;
  const ConverterRun run = RunConverter({Site, "-o", folder / "site.csv"});
  EXPECT_EQ(run.status, 0);
  // Only the start is compared, which leaves room for further messages after this one.
  EXPECT_EQ(run.err.substr(0, Site.size() + SiteRead.size()), Site + SiteRead);
  const std::string csv = ReadBytes(folder / "site.csv");
  // The leading line break ties the match to the start of a row. A plane striking 30 and dipping
  // to the southeast has the dip direction 30 + 90 = 120.
  EXPECT_NE(csv.find("\r\n4,1,N30E60SE,130/58,120.00,60.00,30.00,"), std::string::npos) << csv;
}

TEST(ImportCommand, CheckListsTheFilesProblemsAtItsLinesAndColumns) {
  // The problem list is the result of --check, so it is expected on standard output, not on
  // standard error.
  const ConverterRun run = RunConverter({"--check", DataPath("import/valley.slk")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, DataPath("import/valley.slk") + ":4:4: error: dip 'abc' is not a number [import-not-a-number]\n");
}

TEST(ImportCommand, FormatFieldBookWritesTheFieldBook) {
  const ConverterRun run = RunConverter({"--format", "fieldbook", DataPath("import/blanks.fpl")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, ReadBytes(DataPath("import/expected/blanks.fpl.txt")));
  // A field book is written as it was read.
  EXPECT_EQ(RunConverter({"--format", "fieldbook", DataPath("notations/input.txt")}).out,
            ReadBytes(DataPath("notations/input.txt")));
}

TEST(ImportCommand, InputFormatAndColumnsChooseHowToRead) {
  ScratchFolder folder;
  // Neither the extension nor a header tells the layout here, so the option has to. Strike 30
  // gives dip direction 120, and rake -90 points straight down the dip, so the striae are 120/60
  // with normal sense.
  WriteBytes(folder / "rows.txt", "30 60 -90\n");
  ConverterRun run = RunConverter({"--input-format", "sdr", "--format", "fieldbook", folder / "rows.txt"});
  EXPECT_EQ(run.out, "N30E60SE 120/60 N # line 1\n");
  WriteBytes(folder / "field.csv", "Azi,Inc,Lin az,Lin inc,Mov\n120,60,130,58,N\n");
  run = RunConverter({"--format", "fieldbook", folder / "field.csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "Cannot read the file " + (folder / "field.csv") +
                " as CSV: no column is named dip_direction or strike, dip, trend (or rake), plunge, sense; name the "
                "columns with --columns dip_direction=N,dip=N,trend=N,plunge=N,sense=N\n");
  run = RunConverter({"--columns", "dip_direction=1,dip=2,trend=3,plunge=4,sense=5", "--format", "fieldbook",
                      folder / "field.csv"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "# Azi,Inc,Lin az,Lin inc,Mov\nN30E60SE 130/58 N # line 2\n");
  // Standard input is read by its content.
  WriteBytes(folder / "stdin", "% strike dip rake\n30 60 -90\n");
  Streams streams;
  streams.in = folder / "stdin";
  run = RunConverter({"--format", "fieldbook", "-"}, streams);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "# % strike dip rake\nN30E60SE 120/60 N # line 2\n");
}

TEST(ImportCommand, UnknownInputFormatOrColumnsAreUsageErrors) {
  EXPECT_EQ(RunConverter({"--input-format", "shp", Site}).status, 2);
  // Column 0 is refused while the options are read, hence status 2 and not 1.
  const ConverterRun run = RunConverter({"--columns", "dip=0", Site});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
            "kelvane-convert: --columns: column '0' of dip is not a whole number from 1");
}

TEST(ImportCommand, OutputDirConvertsForeignInputs) {
  ScratchFolder folder;
  const ConverterRun run = RunConverter({"--output-dir", folder / "out", "--format", "sdr", Site,
                                         DataPath("import/focal.sdr")});
  EXPECT_EQ(run.status, 0);
  // The header is 18 bytes long, line break included.
  EXPECT_EQ(ReadBytes(folder / "out/site.sdr").substr(0, 18), "% strike dip rake\n");
  EXPECT_NE(run.err.find("focal.sdr: 3 records, read as Strike, dip, rake: 3 of 4 rows became records, 1 problem"),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace kelvane::testing
