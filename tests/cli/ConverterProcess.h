#pragma once
// Runs the built kelvane-convert as a separate process, as a script would.

#include <filesystem>
#include <string>
#include <vector>

namespace kelvane::testing {

// The converter of this build.
std::string BuiltConverter();

struct ConverterRun {
  int status = -1;  // the exit status, -1 when the program did not exit normally
  std::string out;  // everything written to standard output
  std::string err;  // everything written to standard error
};

struct Streams {
  std::string in = "/dev/null";  // file given as standard input
  std::string out{};             // file taking standard output; empty: captured
  int inDescriptor = -1;         // an open descriptor given as standard input instead, as it stands
  int outDescriptor = -1;        // an open descriptor taking standard output instead, as it stands
  std::string workingFolder{};   // where the converter starts; empty: the test's own
  // A program and its arguments that run the converter, such as setpriv
  // to run it as another user or prlimit to limit its memory; empty: the
  // converter runs itself.
  std::vector<std::string> launcher = {};
  // A copy of the converter elsewhere to run instead; empty: the built one.
  std::string program = {};
  // Variables added to the converter's environment, NAME=VALUE.
  std::vector<std::string> environment = {};
};

// Runs the converter with `arguments` in the C locale, so the decimal
// separator is the full stop unless the arguments say otherwise.
ConverterRun RunConverter(const std::vector<std::string>& arguments, const Streams& streams = {});

// Standard error without the summary that a conversion of a file with
// problems ends with: the count of records with errors and warnings, and
// before it the line for a NUL byte that ended the text.
std::string WithoutProblemSummary(const std::string& err);

// The built kelvane-convert.
std::string ConverterPath();

// A fixture file under tests/data.
std::string DataPath(const std::string& relative);

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// A fresh empty folder, removed with everything in it at the end of the scope.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // The names of the entries in the folder, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path path_;
};

}  // namespace kelvane::testing
