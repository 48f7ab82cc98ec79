// kelvane-convert as the separate process a shell or a script starts: what
// only a process shows. Its exit statuses, the standard input and output it
// was given as they stand, the ending signals it holds for its saves, the
// limits it runs under and the terminal it draws its progress on. The rest
// of its behaviour is tested in-process through its command.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ConverterRun.h"
#include "HostileInputs.h"
#include "TemporaryFolder.h"

namespace kelvane::testing {
namespace {

TEST(ConverterProcess, ExitsWithTheStatusOfItsOutcome) {
  TemporaryFolder folder;
  const std::string input = folder.Write("in.txt", Line1 + "\n");
  const ConverterRun done = RunConverterProcess({input});
  EXPECT_EQ(done.status, 0);
  EXPECT_EQ(done.out, Row1);
  const ConverterRun failed = RunConverterProcess({folder / "missing.txt"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "Cannot open the file " + folder / "missing.txt" + ": No such file or directory\n");
  const ConverterRun usage = RunConverterProcess({"--bogus", input});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err.substr(0, usage.err.find('\n')), "kelvane-convert: unknown option --bogus");
  EXPECT_EQ(RunConverterProcess({"--version"}).out.rfind("kelvane-convert ", 0), 0u);
}

// "-" reads the standard input the converter was given, from where the shell
// left it: (read -r line; kelvane-convert -) < file converts from line two.
TEST(ConverterProcess, StandardInputIsReadFromWhereItStands) {
  TemporaryFolder folder;
  const std::string lines = Line1 + "\n" + Line2 + "\n";
  const std::string in = folder.Write("in.txt", lines);

  const int file = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(file, 0);
  ASSERT_EQ(::lseek(file, static_cast<off_t>(Line1.size() + 1), SEEK_SET), static_cast<off_t>(Line1.size() + 1));
  const ConverterRun fromFile = RunConverterProcess({"-"}, {.inDescriptor = file});
  ::close(file);
  EXPECT_EQ(fromFile.status, 0);
  EXPECT_EQ(fromFile.out, Row2);

  int pipe[2];
  ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
  ASSERT_EQ(::write(pipe[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  ::close(pipe[1]);
  char first[64];
  ASSERT_EQ(::read(pipe[0], first, Line1.size() + 1), static_cast<ssize_t>(Line1.size() + 1));
  const ConverterRun fromPipe = RunConverterProcess({"-"}, {.inDescriptor = pipe[0]});
  ::close(pipe[0]);
  EXPECT_EQ(fromPipe.status, 0);
  EXPECT_EQ(fromPipe.out, Row2);
}

// Standard input in every mode: converted to standard output in either
// format, checked under the name compilers give it, read by its content when
// another program wrote it, and refused as an output that is the input.
TEST(ConverterProcess, StandardInputInEveryMode) {
  const std::string notations = DataPath("notations/input.txt");
  EXPECT_EQ(RunConverterProcess({"-o", "-", "-"}, {.in = notations}).out,
            ReadBytes(DataPath("notations/table-float-dd.txt")));
  EXPECT_EQ(RunConverterProcess({"--format", "mvx", "-"}, {.in = notations}).out,
            ReadBytes(DataPath("notations/mvx-float-dd.mvx")));

  TemporaryFolder folder;
  const std::string book = folder.Write("book.txt", "NS60E R91N N\n");
  const ConverterRun checked = RunConverterProcess({"--check", "-"}, {.in = book});
  EXPECT_EQ(checked.status, 1);
  EXPECT_EQ(checked.out, "<stdin>:1:8: error: rake 91 is above 90 [striae-rake-range]\n");

  const ConverterRun foreign =
      RunConverterProcess({"--format", "fieldbook", "-"}, {.in = folder.Write("stdin", "% strike dip rake\n30 60 -90\n")});
  EXPECT_EQ(foreign.status, 0);
  EXPECT_EQ(foreign.out, "# % strike dip rake\nN30E60SE 120/60 N # line 2\n");

  const ConverterRun itself = RunConverterProcess({"-o", book, "-"}, {.in = book});
  EXPECT_EQ(itself.status, 1);
  EXPECT_EQ(itself.err, "Cannot write the file " + book + ": it is the input file\n");
  EXPECT_EQ(ReadBytes(book), "NS60E R91N N\n");
}

// -o naming the standard output writes through the descriptor the shell set
// up: `>>` appends to what the file held, and after `{ echo header; ...; } > f`
// the header stays. Nothing else appears in the folder. A standard output
// that cannot be written is named as such.
TEST(ConverterProcess, StandardOutputIsWrittenAsTheShellOpenedIt) {
  TemporaryFolder folder;
  const std::string input = folder.Write("input.txt", Repeat(Line1 + "\n", 2000));
  const std::string expected = RunConverterProcess({input}).out;
  for (const char* name : {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/1"}) {
    SCOPED_TRACE(name);
    const std::string appended = folder.Write("appended.log", "earlier result\r\n");
    const std::string truncated = folder / "truncated.log";
    const int appending = ::open(appended.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const int truncating = ::open(truncated.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_EQ(::write(truncating, "header\n", 7), 7);
    EXPECT_EQ(RunConverterProcess({"-o", name, input}, {.outDescriptor = appending}).status, 0);
    EXPECT_EQ(RunConverterProcess({"-o", name, input}, {.outDescriptor = truncating}).status, 0);
    ::close(appending);
    ::close(truncating);
    EXPECT_TRUE(ReadBytes(appended) == "earlier result\r\n" + expected);
    EXPECT_TRUE(ReadBytes(truncated) == "header\n" + expected);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"appended.log", "input.txt", "truncated.log"}));
  }
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const ConverterRun full = RunConverterProcess({input}, {.out = "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "Cannot write the standard output\n");
}

// The converter takes SIGINT, SIGTERM and SIGHUP: seen from outside, it
// catches them (so that a save in progress can finish first; the saving
// code's own tests follow that), and one that comes while it saves nothing
// still ends it at once.
TEST(ConverterProcess, EndingSignalsAreHeldForSaves) {
  TemporaryFolder folder;
  int input[2];
  ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
  const std::string pidFile = folder / "pid";
  ConverterRun run;
  std::thread converter([&] {
    // The shell writes its process id, then becomes the converter, which waits for its standard input.
    run = RunConverterProcess({"-o", folder / "out.txt", "-"},
                              {.inDescriptor = input[0], .launcher = {"sh", "-c", "echo $$ > \"$0\"; exec \"$@\"", pidFile}});
  });
  // The three signals' bits in the mask of caught signals, once the converter runs.
  constexpr unsigned long Ending = (1ul << (SIGINT - 1)) | (1ul << (SIGTERM - 1)) | (1ul << (SIGHUP - 1));
  pid_t pid = 0;
  unsigned long caught = 0;
  for (int i = 0; i < 1000 && (caught & Ending) != Ending; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream(pidFile) >> pid;
    std::error_code notYet;
    const std::string process = "/proc/" + std::to_string(pid);
    if (pid <= 0 || std::filesystem::read_symlink(process + "/exe", notYet) != BuiltConverter()) continue;
    std::ifstream status(process + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("SigCgt:", 0) == 0) caught = std::stoul(line.substr(7), nullptr, 16);
  }
  EXPECT_EQ(caught & Ending, Ending);
  if (pid > 0) ::kill(pid, SIGINT);
  ::close(input[1]);
  converter.join();
  ::close(input[0]);
  EXPECT_EQ(run.status, -1) << "ended by the signal";
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"pid"});
}

// What a file claims or a stream keeps sending never sets how much memory a
// load takes: under a 512 MiB address-space limit a sparse terabyte file
// loads what comes before its hole, and a stream without line breaks, or a
// file larger than the input limit, is refused as too long.
TEST(ConverterProcess, HugeInputsUnderAMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space, so it cannot run under a limit";
#endif
  const Streams limited{.launcher = {"prlimit", "--as=" + std::to_string(512 << 20), "--"}};
  TemporaryFolder folder;
  const std::string sparse = folder.Write("sparse.txt", Line1 + "\n");
  ASSERT_EQ(::truncate(sparse.c_str(), off_t{1} << 40), 0);
  const ConverterRun fromSparse = RunConverterProcess({sparse}, limited);
  EXPECT_EQ(fromSparse.status, 0);
  EXPECT_EQ(WithoutProblemSummary(fromSparse.err), "");  // the hole reads as NUL bytes, which end the text
  EXPECT_EQ(fromSparse.out, Row1);

  const ConverterRun large = RunConverterProcess({folder.Write("large.txt", std::string((32 << 20) + 1, 'x'))}, limited);
  EXPECT_EQ(large.status, 1);
  EXPECT_EQ(large.err, "The data file contains too many data.\n");

  int pipe[2];
  ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
  std::signal(SIGPIPE, SIG_IGN);  // the writer learns of the converter's end from EPIPE
  std::thread writer([fd = pipe[1]] {
    const std::string block(1 << 16, 'a');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  });
  Streams fromPipe = limited;
  fromPipe.inDescriptor = pipe[0];
  const ConverterRun endless = RunConverterProcess({"-"}, fromPipe);
  ::close(pipe[0]);
  writer.join();
  EXPECT_EQ(endless.status, 1);
  EXPECT_EQ(endless.err, "The data file contains too many data.\n");
  EXPECT_EQ(endless.out, "");
}

// Where the system gives fewer threads than asked (here under an
// address-space limit), the inputs wait for those it gave.
TEST(ConverterProcess, InputsWaitForTheThreadsTheSystemGives) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space, so it cannot run under a limit";
#endif
  TemporaryFolder folder;
  std::vector<std::string> arguments = {"-j", "64", "--output-dir", folder / "limited"};
  for (int i = 0; i < 70; ++i) arguments.push_back(folder.Write("book" + std::to_string(i) + ".txt", "NS60E R30N N\n"));
  // 8 MiB a thread's stack: 64 of them do not fit in 150 MiB.
  const Streams limited{
      .launcher = {"prlimit", "--as=" + std::to_string(150 << 20), "--stack=" + std::to_string(8 << 20), "--"}};
  const ConverterRun run = RunConverterProcess(arguments, limited);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err.rfind("kelvane-convert: only ", 0), 0u) << run.err.substr(0, 200);
  for (int i = 0; i < 70; ++i)
    EXPECT_TRUE(std::filesystem::exists(folder / ("limited/book" + std::to_string(i) + ".txt"))) << i;
}

// On a terminal, standard error shows a progress bar with the failures above it.
TEST(ConverterProcess, ATerminalShowsAProgressBar) {
  TemporaryFolder folder;
  const std::string site = folder.Write("site1.txt", ReadBytes(DataPath("exports/input.txt")));
  // script(1) gives the converter a terminal; its standard error is the terminal's output.
  const std::string command = "script -qec \"'" + BuiltConverter() + "' --format csv --output-dir '" + (folder / "out") +
                              "' '" + site + "' '" + folder / "missing.txt" + "'\" /dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string screen;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) screen.append(buffer, n);
  EXPECT_NE(::pclose(pipe), 0);  // one input failed
  EXPECT_NE(screen.find("[..............................] 0/2 files, 0 records"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\x1b[KCannot open the file " + folder / "missing.txt"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[##############################] 2/2 files, 13 records"), std::string::npos) << screen;
}

}  // namespace
}  // namespace kelvane::testing
