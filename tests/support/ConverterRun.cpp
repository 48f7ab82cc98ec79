/*
 * Runs the converter for a test in one of two ways and returns its status and both texts as a
 * ConverterRun. The in-process way changes environment variables and the working folder for a
 * scope, then calls RunConvert on string streams; when a user is given, the call happens in a
 * forked child and its outcome comes back as one packed string. The other way spawns the program
 * with its own arguments, environment and descriptors, waits for it, and reads the captured output
 * from a temporary folder. Environment and working folder belong to the whole process, so
 * in-process runs must not overlap on several threads.
 */
#include "ConverterRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "SaveTestSupport.h"
#include "TemporaryFolder.h"
#include "cli/ConvertCommand.h"

extern char** environ;

namespace kelvane::testing {

namespace {

// Environment variables set for a scope, and put back as they were after it.
class EnvironmentOfTheRun {
 public:
  explicit EnvironmentOfTheRun(const std::vector<std::string>& variables) {
    // Set first, so that an LC_ALL among `variables` overrides it.
    Set("LC_ALL=C");
    for (const std::string& variable : variables) Set(variable);
  }
  ~EnvironmentOfTheRun() {
    // Undone in reverse, because a name set twice is saved twice: the original value first, then
    // the "C" set above. Only the backward walk ends on the original.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
    }
  }
  EnvironmentOfTheRun(const EnvironmentOfTheRun&) = delete;
  EnvironmentOfTheRun& operator=(const EnvironmentOfTheRun&) = delete;

 private:
  // The text needs an '=': without one, the substr past the name throws std::out_of_range. NAME=
  // sets an empty value.
  void Set(const std::string& variable) {
    const std::string name = variable.substr(0, variable.find('='));
    const char* value = std::getenv(name.c_str());
    // Copied before setenv, which may invalidate the pointer from getenv. A variable that was not
    // set is kept as nullopt, so it is removed afterwards rather than left empty.
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    ::setenv(name.c_str(), variable.substr(name.size() + 1).c_str(), 1);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The working folder changed for a scope, and back after it.
class WorkingFolderOfTheRun {
 public:
  explicit WorkingFolderOfTheRun(const std::string& folder) {
    // previous_ stays -1, which the destructor takes as nothing to undo.
    if (folder.empty()) return;
    // A descriptor leads back even if the folder is renamed meanwhile.
    previous_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (previous_ < 0 || ::chdir(folder.c_str()) != 0) throw std::runtime_error("cannot start in " + folder);
  }
  ~WorkingFolderOfTheRun() {
    if (previous_ < 0) return;
    if (::fchdir(previous_) != 0) std::abort();  // every later test would run in the wrong folder
    ::close(previous_);
  }
  WorkingFolderOfTheRun(const WorkingFolderOfTheRun&) = delete;
  WorkingFolderOfTheRun& operator=(const WorkingFolderOfTheRun&) = delete;

 private:
  int previous_ = -1;
};

ConverterRun RunCommand(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  ConverterRun run;
  run.status = RunConvert(arguments, out, err, false);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// A run's outcome as one text, from a child process to the test, and back.
std::string Packed(const ConverterRun& run) {
  // Status 0, output "ab" and error "c" give "0 2 abc". The length alone separates the two texts,
  // so both may hold any bytes.
  return std::to_string(run.status) + ' ' + std::to_string(run.out.size()) + ' ' + run.out + run.err;
}

ConverterRun Unpacked(const ChildRun& child) {
  ConverterRun run;
  std::istringstream text(child.result);
  std::size_t outSize = 0;
  // get() takes exactly the one space after the length; a formatted read would also skip blanks
  // that begin the output.
  if (!child.exited || child.status != 0 || !(text >> run.status >> outSize) || text.get() != ' ') {
    run.status = -1;
    run.err = "the converter's child process failed: " + std::to_string(child.status) + ' ' + child.result;
    return run;
  }
  // For "0 2 abc" this is 4, so the output is "ab" and the rest, "c", is standard error.
  const std::size_t start = static_cast<std::size_t>(text.tellg());
  run.out = child.result.substr(start, outSize);
  run.err = child.result.substr(start + outSize);
  return run;
}

// The test's own environment without its locale settings, plus LC_ALL=C.
std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable = *entry;
    // rfind at position 0 is a prefix test.
    if (variable.rfind("LC_", 0) != 0 && variable.rfind("LANG=", 0) != 0) variables.push_back(variable);
  }
  variables.push_back("LC_ALL=C");
  return variables;
}

// The pointers lead into the strings themselves, so `texts` must outlive them and stay unchanged.
// The null pointer ends the list for posix_spawnp.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ConverterRun RunConverter(const std::vector<std::string>& arguments, const Surroundings& surroundings) {
  // Both changes are made before RunAs forks, so the child inherits them; this process undoes them
  // once the child has been waited for.
  const EnvironmentOfTheRun environment(surroundings.environment);
  const WorkingFolderOfTheRun folder(surroundings.workingFolder);
  if (!surroundings.user) return RunCommand(arguments);
  return Unpacked(RunAs(*surroundings.user, [&] { return Packed(RunCommand(arguments)); }));
}

std::string BuiltConverter() { return KELVANE_CONVERT; }

ConverterRun RunConverterProcess(const std::vector<std::string>& arguments, const Streams& streams) {
  TemporaryFolder capture;
  const std::string outPath = streams.out.empty() ? capture / "stdout" : streams.out;
  const std::string errPath = capture / "stderr";

  // A launcher comes first and so becomes argv[0], the program actually spawned, with the
  // converter's path among its arguments.
  std::vector<std::string> argv = streams.launcher;
  argv.push_back(streams.program.empty() ? BuiltConverter() : streams.program);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment = ProcessEnvironment();
  environment.insert(environment.end(), streams.environment.begin(), streams.environment.end());
  std::vector<char*> argvPointers = PointersTo(argv);
  std::vector<char*> environmentPointers = PointersTo(environment);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (streams.inDescriptor >= 0) posix_spawn_file_actions_adddup2(&actions, streams.inDescriptor, 0);
  else posix_spawn_file_actions_addopen(&actions, 0, streams.in.c_str(), O_RDONLY, 0);
  if (streams.outDescriptor >= 0) posix_spawn_file_actions_adddup2(&actions, streams.outDescriptor, 1);
  else posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  // The error number is the return value here, not errno.
  const int spawned =
      posix_spawnp(&child, argv[0].c_str(), &actions, nullptr, argvPointers.data(), environmentPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);

  int waitStatus = 0;
  while (::waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
  }
  ConverterRun run;
  run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  // Output sent to the test's own file or descriptor is not read back, so run.out stays empty.
  if (streams.out.empty() && streams.outDescriptor < 0) run.out = ReadBytes(outPath);
  run.err = ReadBytes(errPath);
  return run;
}

std::string DataPath(const std::string& relative) { return std::string(KELVANE_TEST_DATA) + "/" + relative; }

std::string WithoutProblemSummary(const std::string& err) {
  // The line a summary ends with, and the one before it for a NUL byte.
  std::string rest = err;
  // The order matters: the line for a NUL byte stands last only once the summary after it has been
  // cut.
  for (const std::string_view ending : {std::string_view(" with warnings; kelvane-convert --check lists them\n"),
                                        std::string_view("; the rest was not read\n")}) {
    if (!rest.ends_with(ending)) continue;
    // The search starts where the ending does, so it skips the newline closing this line and finds
    // the one before it. Finding none means this is the only line, and nothing remains.
    const std::size_t start = rest.rfind('\n', rest.size() - ending.size());
    rest.resize(start == std::string::npos ? 0 : start + 1);
  }
  return rest;
}

}  // namespace kelvane::testing
