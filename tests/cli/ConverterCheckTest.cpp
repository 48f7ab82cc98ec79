// kelvane-convert --check: every problem in the form editors read, its
// count, the exit statuses; the summary of a plain conversion; and the
// refusal of an output that is the input file itself.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ConverterProcess.h"

namespace kelvane::testing {
namespace {

const std::string Book = "# site 3\nNS60E R30N N\nNS6OE R30N X # bad\n\nN30E30S 100/45 N\n";

// Errors give status 1, warnings and notes alone leave it 0, and a wrong or missing option value
// gives 2.
TEST(ConverterCheck, ListsEveryProblemAndExitsByTheErrors) {
  ScratchFolder folder;
  WriteBytes(folder / "book.txt", Book);
  WriteBytes(folder / "warned.txt", "N30E30S 100/45 N\nNS60E R80N N\nNS60E R80N N\n");
  WriteBytes(folder / "clean.txt", "NS60E R80N N\n");
  // The explicit length of 27 (13 bytes, the NUL, 13 bytes) keeps what follows the NUL in the
  // string. The bad record there must bring no error of its own, since reading stops before it.
  WriteBytes(folder / "nul.txt", std::string("NS60E R80N N\n\0NS6OE R30N X\n", 27));
  const std::string book = folder / "book.txt", warned = folder / "warned.txt", clean = folder / "clean.txt";
  const std::string nul = folder / "nul.txt";
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out, err;
  };
  const Case cases[] = {
      {{"--check", book},
       1,
       book + ":3:3: error: dip '6O' is not a number [plane-not-a-number]\n" + book +
           ":3:12: error: sense 'X' is not D, N, R or S [sense-not-accepted]\n" + book +
           ":5:9: warning: misfit 16.3° between the striae and the plane is above 10.0° [misfit-above-limit]\n",
       book + ": 2 errors, 1 warning, 0 notes\n"},
      {{"--check", "--misfit-limit", "20", book},
       1,
       book + ":3:3: error: dip '6O' is not a number [plane-not-a-number]\n" + book +
           ":3:12: error: sense 'X' is not D, N, R or S [sense-not-accepted]\n",
       book + ": 2 errors, 0 warnings, 0 notes\n"},
      {{"--check", "--misfit-limit", "16.5", book},  // a decimal fraction
       1,
       book + ":3:3: error: dip '6O' is not a number [plane-not-a-number]\n" + book +
           ":3:12: error: sense 'X' is not D, N, R or S [sense-not-accepted]\n",
       book + ": 2 errors, 0 warnings, 0 notes\n"},
      {{"--check", warned},
       0,
       warned + ":1:9: warning: misfit 16.3° between the striae and the plane is above 10.0° [misfit-above-limit]\n" +
           warned + ":3:1: note: the same plane, striae and sense as line 2 [duplicate-record]\n",
       warned + ": 0 errors, 1 warning, 1 note\n"},
      {{"--check", clean}, 0, "", clean + ": 0 errors, 0 warnings, 0 notes\n"},
      // The text ends at a NUL byte, as ever; what follows is not read, and the NUL says so.
      {{"--check", nul},
       1,
       nul + ":2:1: error: the file holds a NUL byte at line 2, column 1; the rest was not read [nul-byte]\n",
       nul + ": 1 error, 0 warnings, 0 notes\n"},
      {{"--check", folder / "missing.txt"}, 1, "", "Cannot open the file " + folder / "missing.txt" + ": No such file or directory\n"},
      {{"--check", "--misfit-limit", "-1", clean}, 2, "", ""},
      {{"--check", "--misfit-limit", "ten", clean}, 2, "", ""},
      {{"--check", "--misfit-limit"}, 2, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const ConverterRun run = RunConverter(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    // For a usage error only the usage text is looked for; the empty err of those cases is not
    // compared.
    if (c.status == 2) {
      EXPECT_NE(run.err.find("usage: kelvane-convert"), std::string::npos);
    } else {
      EXPECT_EQ(run.err, c.err);
    }
  }
}

TEST(ConverterCheck, SeveralInputsAreListedInTheOrderGiven) {
  ScratchFolder folder;
  WriteBytes(folder / "book.txt", Book);
  WriteBytes(folder / "clean.txt", "NS60E R80N N\n");
  const std::string book = folder / "book.txt", clean = folder / "clean.txt", missing = folder / "missing.txt";
  // The list for this file alone is the reference: the missing and the clean file add nothing to
  // standard output, so the runs below must print exactly this.
  const ConverterRun single = RunConverter({"--check", book});
  // Three jobs may finish the inputs in another order than one job does; the messages must still
  // follow the order of the arguments.
  for (const std::string jobs : {"1", "3"}) {
    SCOPED_TRACE(jobs);
    const ConverterRun run = RunConverter({"--check", "-j", jobs, book, missing, clean});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, single.out);
    EXPECT_EQ(run.err, book + ": 2 errors, 1 warning, 0 notes\nCannot open the file " + missing +
                           ": No such file or directory\n" + clean + ": 1 record, 0 errors, 0 warnings, 0 notes\n");
  }
  // Checked into a folder: every input is also converted, and the list is the same.
  const ConverterRun run = RunConverter({"--check", "--output-dir", folder / "out", book, clean});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, single.out);
  EXPECT_EQ(ReadBytes(folder / "out/book.txt"), RunConverter({book}).out);
  EXPECT_TRUE(std::filesystem::exists(folder / "out/clean.txt"));
  EXPECT_EQ(RunConverter({"--check", clean, clean}).status, 0);
}

TEST(ConverterCheck, StandardInputIsNamedAsCompilersNameIt) {
  ScratchFolder folder;
  WriteBytes(folder / "book.txt", "NS60E R91N N\n");
  // The braces fill Streams in order: in, then an empty out, which keeps standard output captured.
  // Column 8 in the message is the 9 of R91N, just after the letter R.
  const ConverterRun run = RunConverter({"--check", "-"}, {folder / "book.txt", ""});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "<stdin>:1:8: error: rake 91 is above 90 [striae-rake-range]\n");
}

TEST(ConverterCheck, WithAnOutputItAlsoWritesTheTable) {
  ScratchFolder folder;
  WriteBytes(folder / "book.txt", Book);
  const ConverterRun plain = RunConverter({"-o", folder / "plain.mvx", folder / "book.txt"});
  const ConverterRun checked = RunConverter({"--check", "-o", folder / "checked.mvx", folder / "book.txt"});
  // The errors set the status even though the table was written in full.
  EXPECT_EQ(checked.status, 1);
  EXPECT_EQ(ReadBytes(folder / "checked.mvx"), ReadBytes(folder / "plain.mvx"));
  // The record with errors keeps its row, with ? for all four values although only its dip is
  // unreadable, and its sense X is copied as it stands.
  EXPECT_EQ(ReadBytes(folder / "plain.mvx"),
            "90.0  60.0  16.1  25.7  N\r\n?  ?  ?  ?  X\r\n120.0  30.0  103.3  28.9  N\r\n        \r\n        \r\n");
}

TEST(ConverterCheck, APlainConversionSaysHowManyRecordsHaveProblems) {
  ScratchFolder folder;
  WriteBytes(folder / "book.txt", Book);
  const ConverterRun run = RunConverter({folder / "book.txt"});
  // Bad records do not fail a plain conversion; the same file gives status 1 under --check.
  EXPECT_EQ(run.status, 0);
  RunConverter({"--check", "-o", folder / "checked.txt", folder / "book.txt"});
  EXPECT_EQ(run.out, ReadBytes(folder / "checked.txt"));
  EXPECT_EQ(run.err, folder / "book.txt" + ": 1 record with errors, 1 record with warnings; kelvane-convert --check lists them\n");
  WriteBytes(folder / "clean.txt", "NS60E R80N N\nNS60E R80N N\n");  // a note alone is no news
  EXPECT_EQ(RunConverter({folder / "clean.txt"}).err, "");
  WriteBytes(folder / "nul.txt", std::string("NS60E R80N N\nNS\0", 16));
  const ConverterRun nul = RunConverter({folder / "nul.txt"});
  EXPECT_EQ(nul.status, 0);
  // --check lists the NUL on standard output with its [nul-byte] code; a plain run reports it on
  // standard error, ahead of the summary.
  EXPECT_EQ(nul.err, folder / "nul.txt" + ": error: the file holds a NUL byte at line 2, column 3; the rest was not read\n" +
                         folder / "nul.txt" + ": 1 record with errors, 0 records with warnings; kelvane-convert --check lists them\n");
}

TEST(ConverterCheck, RefusesAnOutputThatIsItsInput) {
  ScratchFolder folder;
  WriteBytes(folder / "book.txt", Book);
  std::filesystem::create_symlink(folder / "book.txt", folder / "link.txt");
  std::filesystem::create_hard_link(folder / "book.txt", folder / "hard.txt");
  std::filesystem::create_directory(folder / "sub");
  // Four names for one file. Comparing the text of the paths would catch only the first, and a
  // hard link has no target to resolve, so it takes the identity of the file itself to recognise
  // it.
  const std::vector<std::string> outputs = {folder / "book.txt", folder / "sub/../book.txt", folder / "link.txt",
                                            folder / "hard.txt"};
  for (const std::string& output : outputs) {
    SCOPED_TRACE(output);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-o", output, folder / "book.txt"},
          std::vector<std::string>{"--plot", output, folder / "book.txt"}}) {
      const ConverterRun run = RunConverter(arguments);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "Cannot write the file " + output + ": it is the input file\n");
    }
    const ConverterRun fromStandardInput = RunConverter({"-o", output, "-"}, {folder / "book.txt", ""});
    EXPECT_EQ(fromStandardInput.status, 1);
    // Checked after the -o, --plot and standard input runs of each name: a refusal that came only
    // after the output was opened for truncation would have emptied the file.
    EXPECT_EQ(ReadBytes(folder / "book.txt"), Book);
  }
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"book.txt", "hard.txt", "link.txt", "sub"}));
}

// As an ordinary user, a file it may not read is named with the system's reason.
TEST(ConverterCheck, AFileTheUserMayNotReadIsNamedWithTheReason) {
  // Root is needed to switch to another user, and the switch is needed because root can read a
  // file whatever its mode.
  if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root and setpriv to become nobody";
  ScratchFolder folder;
  // mkdtemp makes the folder accessible to its owner alone. Without the execute right for others,
  // the open would already fail at the folder with the same reason, and the mode of the file would
  // go untested.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec |
                                                  std::filesystem::perms::group_exec);
  WriteBytes(folder / "secret.txt", Book);
  std::filesystem::permissions(folder / "secret.txt", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // The / binds tighter than +, so the path is built before it is joined. Both streams share the
  // one pipe, and echo adds the converter's exit status to the text, as pclose would return that
  // of echo.
  const std::string command = "setpriv --reuid=65534 --regid=65534 --clear-groups " + ConverterPath() + " --check " +
                              folder / "secret.txt" + " 2>&1; echo \"status $?\"";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  ::pclose(pipe);
  EXPECT_EQ(output, "Cannot open the file " + folder / "secret.txt" + ": Permission denied\nstatus 1\n");
}

}  // namespace
}  // namespace kelvane::testing
