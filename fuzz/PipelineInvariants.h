#pragma once
// What the whole headless path must do with any bytes: read lines, split,
// convert, show, redisplay and write both formats without crashing, and keep
// the grid's shape, cell forms and texts as the rules of each stage say.

#include <string>
#include <string_view>

namespace kelvane {

// Loads `bytes` as a file under every combination of precision, orientation
// convention, projection and decimal separator ('.' and ','), over a grid that
// an earlier load filled, and formats the grid both ways. Returns a description
// of the first broken rule, or "" when all hold.
std::string CheckPipeline(std::string_view bytes);

}  // namespace kelvane
