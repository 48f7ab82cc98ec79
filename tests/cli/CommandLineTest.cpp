// The converter's command line: "--" ends the options, an empty argument is a
// usage error, and every message names a file as it was given (bytes that are
// not UTF-8 included). How "-" reads the standard input is tested on the
// converter's process.

#include <gtest/gtest.h>

#include "ConverterRun.h"
#include "TemporaryFolder.h"

namespace kelvane::testing {
namespace {

struct CommandCase {
  const char* name;
  std::vector<std::string> arguments;  // run in a folder holding "-dash.txt", "caf\xe9.txt" and "data/"
  int status;
  std::string out;
  std::string err;  // for status 2, its first line
};

TEST(CommandLine, ArgumentsAndTheNamesInMessages) {
  TemporaryFolder folder;
  WriteBytes(folder / "-dash.txt", Line1 + "\n");
  WriteBytes(folder / "caf\xe9.txt", Line2 + "\n");
  std::filesystem::create_directory(folder / "data");
  const CommandCase cases[] = {
      {"-- ends the options", {"--", "-dash.txt"}, 0, Row1, ""},
      {"options before --", {"--precision", "int", "--", "-dash.txt"}, 0, "NS60E\t30/40\t90\t60\t29\t40\tN\tMisfit=1 \r\n", ""},
      {"after -- an option's name is a file's", {"--", "--help"}, 1, "",
       "Cannot open the file --help: No such file or directory\n"},
      {"without -- a name starting with - is an option", {"-dash.txt"}, 2, "", "kelvane-convert: unknown option -dash.txt"},
      {"an empty argument", {""}, 2, "", "kelvane-convert: an empty argument names no file"},
      {"an empty argument after the input", {"caf\xe9.txt", ""}, 2, "", "kelvane-convert: an empty argument names no file"},
      {"an empty argument after --", {"--", ""}, 2, "", "kelvane-convert: an empty argument names no file"},
      {"an empty output name", {"-o", "", "--", "-dash.txt"}, 2, "", "kelvane-convert: empty value after -o"},
      {"an empty picture name", {"--plot", "", "--", "-dash.txt"}, 2, "", "kelvane-convert: empty value after --plot"},
      {"a folder named with its slash", {"data/"}, 1, "", "Cannot open the file data/: Is a directory\n"},
      {"a name that is not UTF-8", {"caf\xe9.txt"}, 0, Row2, ""},
      {"a missing name that is not UTF-8", {"r\xe9sum\xe9.txt"}, 1, "",
       "Cannot open the file r\xe9sum\xe9.txt: No such file or directory\n"},
      {"an output that cannot be written, named as given", {"-o", "data/../nowhere/out.txt", "caf\xe9.txt"}, 1, "",
       "Cannot write the file data/../nowhere/out.txt: No such file or directory\n"},
  };
  for (const CommandCase& test : cases) {
    SCOPED_TRACE(test.name);
    const ConverterRun run = RunConverter(test.arguments, {.workingFolder = folder.Path().string()});
    EXPECT_EQ(run.status, test.status);
    EXPECT_EQ(run.out, test.out);
    EXPECT_EQ(test.status == 2 ? run.err.substr(0, run.err.find('\n')) : run.err, test.err);
  }
  // An output named with bytes that are not UTF-8 is written under those bytes.
  EXPECT_EQ(RunConverter({"-o", "r\xe9sultat.txt", "caf\xe9.txt"}, {.workingFolder = folder.Path().string()}).status, 0);
  EXPECT_EQ(ReadBytes(folder / "r\xe9sultat.txt"), Row2);
}

}  // namespace
}  // namespace kelvane::testing
