/*
 * Builds the output path of each input and refuses the whole set at the first clash. Paths are
 * compared by spelling, then by device and inode against the inputs, then by the file that a save
 * would really write. The maps hold input indexes, so that a message can name the earlier input of
 * a clash.
 */
#include "cli/OutputDirectory.h"

#include <sys/stat.h>

#include <map>

#include "cli/OutputFiles.h"
#include "export/ExportFormats.h"

namespace kelvane {

namespace {

// The file a path names, when it exists: its device and inode.
std::optional<std::pair<dev_t, ino_t>> FileIdentity(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return std::pair{status.st_dev, status.st_ino};
}

}  // namespace

std::optional<std::vector<std::string>> OutputPathsFor(const std::vector<std::string>& inputs,
                                                       const std::string& folder, std::string_view extension,
                                                       std::string& problem) {
  std::vector<std::string> outputs;
  std::map<std::string, std::size_t> inputOfOutput;
  std::map<std::pair<dev_t, ino_t>, std::size_t> inputFiles;
  std::map<OutputFile, std::size_t> outputFiles;
  // All inputs are identified before the first output is checked, so an output that would replace
  // a later input is found too. An input that cannot be found is passed over here.
  for (std::size_t i = 0; i < inputs.size(); ++i)
    if (const auto identity = FileIdentity(inputs[i])) inputFiles.emplace(*identity, i);
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    // Folder "out", input "a/site.dat" and extension ".mvx" give "out/site.mvx"; an empty folder
    // leaves the prefix empty, which means the current one.
    const std::string output = prefix + BaseNameOf(inputs[i]) + std::string(extension);
    if (const auto [earlier, added] = inputOfOutput.emplace(output, i); !added) {
      problem = inputs[earlier->second] + " and " + inputs[i] + " would both be written to " + output;
      return std::nullopt;
    }
    if (const auto identity = FileIdentity(output); identity && inputFiles.contains(*identity)) {
      problem = output + " would replace the input " + inputs[inputFiles.at(*identity)];
      return std::nullopt;
    }
    // Outputs that are links of one file, hard or symbolic, would keep only the last.
    if (const auto file = OutputFileOf(output)) {
      if (const auto [earlier, added] = outputFiles.emplace(*file, i); !added) {
        // The earlier index is always within outputs, as each input before this one has had its
        // path added.
        problem = inputs[earlier->second] + " and " + inputs[i] + " would both be written to one file: " +
                  outputs[earlier->second] + " and " + output + " are links of it";
        return std::nullopt;
      }
    }
    outputs.push_back(output);
  }
  return outputs;
}

}  // namespace kelvane
