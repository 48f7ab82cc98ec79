#pragma once
// Character classes of the notation grammars. Only ASCII counts: bytes from
// 128 up are never letters, so a token's meaning does not depend on a code page.

#include <string>
#include <string_view>

namespace kelvane {

// The letter test of the grammars: ASCII A-Z and a-z. A position past the
// end of a token counts as not a letter, which callers express by passing '\0'.
inline bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The side and quadrant letters: the capitals E, N, S and W.
inline bool IsDirection(char c) { return c == 'E' || c == 'N' || c == 'S' || c == 'W'; }

// Upper-cases a-z only; every other byte stays as it is.
inline std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// Character at 1-based position p, or '\0' past either end.
inline char CharAt(std::string_view text, std::size_t p) { return p >= 1 && p <= text.size() ? text[p - 1] : '\0'; }

// Characters from 1-based position `first` to `last`, clipped to the text.
inline std::string_view Slice(std::string_view text, std::size_t first, std::size_t last) {
  if (first < 1) first = 1;
  if (last > text.size()) last = text.size();
  if (first > last) return {};
  return text.substr(first - 1, last - first + 1);
}

}  // namespace kelvane
