/*
 * Starts the converter as a child process with its three standard streams redirected, waits for it
 * to end and hands back its status and output. Output is captured in files inside a ScratchFolder
 * rather than through pipes, so the child can write any amount while the parent only waits. A
 * failure of the converter is returned as a status, while one of the test's own steps throws
 * std::runtime_error.
 */
#include "ConverterProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace kelvane::testing {

namespace {

// The test's own environment without its locale settings, plus LC_ALL=C.
std::vector<std::string> ConverterEnvironment() {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable = *entry;
    // The = in LANG= matters: LANG=de_DE is dropped, but LANGUAGE=de is kept. Dropping the LC_
    // variables leaves the one added below as the only LC_ALL.
    if (variable.rfind("LC_", 0) != 0 && variable.rfind("LANG=", 0) != 0) variables.push_back(variable);
  }
  variables.push_back("LC_ALL=C");
  return variables;
}

// The pointers lead into the strings themselves, so texts must outlive them and stay unchanged;
// the null at the end is how the spawned program finds the end of the list.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::string BuiltConverter() { return KELVANE_CONVERT; }

ConverterRun RunConverter(const std::vector<std::string>& arguments, const Streams& streams) {
  ScratchFolder capture;
  const std::string outPath = streams.out.empty() ? capture / "stdout" : streams.out;
  const std::string errPath = capture / "stderr";

  std::vector<std::string> argv = streams.launcher;
  argv.push_back(streams.program.empty() ? BuiltConverter() : streams.program);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment = ConverterEnvironment();
  environment.insert(environment.end(), streams.environment.begin(), streams.environment.end());
  // Taken only now that both lists are complete, as a later push_back could move the strings.
  std::vector<char*> argvPointers = PointersTo(argv);
  std::vector<char*> environmentPointers = PointersTo(environment);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A duplicated descriptor shares its file offset, so the child reads on from where the caller
  // left it.
  if (streams.inDescriptor >= 0) posix_spawn_file_actions_adddup2(&actions, streams.inDescriptor, 0);
  else posix_spawn_file_actions_addopen(&actions, 0, streams.in.c_str(), O_RDONLY, 0);
  if (streams.outDescriptor >= 0) posix_spawn_file_actions_adddup2(&actions, streams.outDescriptor, 1);
  else posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in order, so relative stream paths were already opened from the test's own
  // folder.
  if (!streams.workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, streams.workingFolder.c_str());
  pid_t child = 0;
  const int spawned =
      posix_spawnp(&child, argv[0].c_str(), &actions, nullptr, argvPointers.data(), environmentPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);

  int waitStatus = 0;
  while (::waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
  }
  ConverterRun run;
  run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  // With outDescriptor set, no capture file was created, and reading it would throw.
  if (streams.out.empty() && streams.outDescriptor < 0) run.out = ReadBytes(outPath);
  run.err = ReadBytes(errPath);
  return run;
}

std::string DataPath(const std::string& relative) { return std::string(KELVANE_TEST_DATA) + "/" + relative; }

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelvane-cli-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ConverterPath() { return KELVANE_CONVERT; }

std::string WithoutProblemSummary(const std::string& err) {
  // The line a summary ends with, and the one before it for a NUL byte.
  std::string rest = err;
  // The summary goes first, because the NUL line is at the end only once the summary is gone.
  for (const std::string_view ending : {std::string_view(" with warnings; kelvane-convert --check lists them\n"),
                                        std::string_view("; the rest was not read\n")}) {
    if (!rest.ends_with(ending)) continue;
    // The search starts at the ending's first character, which skips the final \n and finds the
    // break before the last line. For "a\nb with warnings; ...\n" that is 1, and resizing to 2
    // leaves "a\n"; with no break the whole text goes.
    const std::size_t start = rest.rfind('\n', rest.size() - ending.size());
    rest.resize(start == std::string::npos ? 0 : start + 1);
  }
  return rest;
}

}  // namespace kelvane::testing
