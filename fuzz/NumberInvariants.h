#pragma once
// What the two number readers must do with any text: accept exactly the texts
// of their grammar, and give the value the C library reads from the same
// digits, finite, or refuse.

#include <string>
#include <string_view>

namespace kelvane {

// Each returns a description of the first broken rule, or "" when all hold.
std::string CheckReadNumber(std::string_view text);
std::string CheckConvertToNumber(std::string_view text, char decimalSeparator);

}  // namespace kelvane
