#pragma once
// UTF-8 as the field books hold it: files that are not valid UTF-8 are read
// as Latin-1, one character per byte.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvane {

// The length of the valid UTF-8 sequence at `at`, with the code point it
// holds, or 0 where none starts (no overlong forms, surrogates or code points
// above U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t at, char32_t& codePoint);

bool IsValidUtf8(std::string_view bytes);

// Appends a Latin-1 character as UTF-8.
void AppendLatin1AsUtf8(std::string& text, unsigned char c);

}  // namespace kelvane
