#pragma once
// The outputs of many inputs converted into one folder: each named after its
// input with the format's extension.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// DIR/NAME.EXT for each input, NAME its file name without folder and
// extension. Nothing, with `problem` set, when two inputs would write the
// same output (also through outputs that are links of one file) or an output
// would replace one of the inputs: checked before anything is written.
std::optional<std::vector<std::string>> OutputPathsFor(const std::vector<std::string>& inputs,
                                                       const std::string& folder, std::string_view extension,
                                                       std::string& problem);

}  // namespace kelvane
