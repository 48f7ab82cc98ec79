#pragma once
// The senses of slip as the other programs' files write them.

#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// What a sense word says: N, R, D or S; '?' where it says the sense is
// unknown (X, NONE); nothing where it is no sense word. Letter case is not
// examined. The words are SG2PS's, which hold the usual letters and words of
// the others: reverse + THRUST UP INVERSE U I REVERSE R; normal - NORMAL
// FAULT DOWN DOWNWARD N; DEXTRAL DX D; SINISTRAL SN S.
std::optional<char> SenseOfWord(std::string_view word);

// "sense 'Q' is not N, R, D or S (nor a word for one)"; for an unknown
// sense, "sense 'X' is unknown".
std::string SenseProblem(std::string_view word, bool unknown);

}  // namespace kelvane
