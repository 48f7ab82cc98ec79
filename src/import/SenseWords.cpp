/*
 * Turns a word for the sense of slip into one letter and words the message for a sense that cannot
 * be used. A word that says the sense is unknown gives '?', while a word not in the list gives
 * nothing, and SenseProblem's `unknown` tells the two apart.
 */
#include "import/SenseWords.h"

#include <utility>


namespace kelvane {

// The whole word must match, and blanks are not trimmed. Only the word's ASCII letters are raised,
// so entries must be in capitals: "Dx" gives 'D'.
std::optional<char> SenseOfWord(std::string_view word) {
  static constexpr std::pair<std::string_view, char> Words[] = {
      {"+", 'R'},        {"THRUST", 'R'}, {"UP", 'R'},    {"INVERSE", 'R'}, {"U", 'R'},         {"I", 'R'},
      {"REVERSE", 'R'},  {"R", 'R'},      {"-", 'N'},     {"NORMAL", 'N'},  {"FAULT", 'N'},     {"DOWN", 'N'},
      {"DOWNWARD", 'N'}, {"N", 'N'},      {"DEXTRAL", 'D'}, {"DX", 'D'},    {"D", 'D'},         {"SINISTRAL", 'S'},
      {"SN", 'S'},       {"S", 'S'},      {"X", '?'},     {"NONE", '?'}};
  auto same = [word](std::string_view upper) {
    if (word.size() != upper.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
      if ((word[i] >= 'a' && word[i] <= 'z' ? word[i] - 'a' + 'A' : word[i]) != upper[i]) return false;
    return true;
  };
  for (const auto& [text, sense] : Words)
    if (same(text)) return sense;
  return std::nullopt;
}

std::string SenseProblem(std::string_view word, bool unknown) {
  if (unknown) return "sense " + std::string("'") + std::string(word) + "' says the sense of slip is unknown";
  if (word.empty()) return "the sense is missing";
  return "sense '" + std::string(word) + "' is not N, R, D or S, nor a word for one";
}

}  // namespace kelvane
