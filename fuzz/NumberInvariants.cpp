#include "NumberInvariants.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>

#include "conversion/NumberReading.h"

namespace kelvane {

namespace {

// The parts of a number text that matched a grammar.
struct NumberParts {
  std::string sign, integer, fraction, exponent;  // exponent with its sign, digits possibly empty
};

// Values this large may overflow while the reader scales its digits;
// refusing them is allowed, accepting them must still give a finite value.
constexpr long double NearOverflow = 1e4900L;
// Below this the reader may lose a subnormal result to zero.
constexpr long double NearUnderflow = 1e-4900L;

// The same number in the C library's syntax, read by strtold.
long double ReferenceValue(const NumberParts& parts) {
  std::string text = parts.sign + (parts.integer.empty() ? "0" : parts.integer) + "." + parts.fraction;
  if (parts.exponent.find_first_of("0123456789") != std::string::npos) text += "e" + parts.exponent;
  return std::strtold(text.c_str(), nullptr);
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string CompareWithGrammar(std::string_view text, const std::optional<NumberParts>& parts,
                               const std::optional<long double>& value) {
  if (value && !parts) return "accepted a text outside the grammar: " + Quoted(text);
  if (value && !std::isfinite(*value)) return "accepted a text with a value that is not finite: " + Quoted(text);
  if (!parts) return "";
  const long double expected = ReferenceValue(*parts);
  const bool representable = std::isfinite(expected) && std::fabs(expected) < NearOverflow;
  if (!value) return representable ? "refused a number of the grammar: " + Quoted(text) : "";
  const long double tolerance = 1e-15L * std::fabs(expected) + NearUnderflow;
  if (std::fabs(*value - expected) > tolerance)
    return "read " + Quoted(text) + " as " + std::to_string(static_cast<double>(*value)) + " instead of " +
           std::to_string(static_cast<double>(expected));
  return "";
}

// [spaces] [sign] (digits+ [S digits*] | S digits*) [E [sign] digits*] [spaces],
// S the decimal separator; the integer part is group 2, the fraction group 3 or 4.
const std::regex& ConvertToNumberGrammar(char decimalSeparator) {
  static std::map<char, std::regex> grammars;
  auto found = grammars.find(decimalSeparator);
  if (found == grammars.end()) {
    const std::string s = std::string("[") + decimalSeparator + "]";
    const std::string pattern = " *([+-]?)(?:([0-9]+)(?:" + s + "([0-9]*))?|" + s + "([0-9]*))(?:[Ee]([+-]?[0-9]*))? *";
    found = grammars.emplace(decimalSeparator, std::regex(pattern)).first;
  }
  return found->second;
}

}  // namespace

std::string CheckReadNumber(std::string_view text) {
  // [spaces] [sign] digits* [. digits*] [E [sign] digits+], and not a lone sign.
  static const std::regex grammar(R"( *([+-]?)([0-9]*)(?:\.([0-9]*))?(?:[Ee]([+-]?[0-9]+))?)");
  std::match_results<std::string_view::const_iterator> match;
  std::optional<NumberParts> parts;
  if (std::regex_match(text.begin(), text.end(), match, grammar))
    parts = NumberParts{match[1].str(), match[2].str(), match[3].str(), match[4].str()};
  const bool hasPoint = text.find('.') != std::string_view::npos;
  if (parts && parts->integer.empty() && !hasPoint && parts->exponent.empty()) parts.reset();
  return CompareWithGrammar(text, parts, ReadNumber(text));
}

std::string CheckConvertToNumber(std::string_view text, char decimalSeparator) {
  const std::regex& grammar = ConvertToNumberGrammar(decimalSeparator);
  std::match_results<std::string_view::const_iterator> match;
  std::optional<NumberParts> parts;
  if (std::regex_match(text.begin(), text.end(), match, grammar))
    parts = NumberParts{match[1].str(), match[2].str(), match[3].str() + match[4].str(), match[5].str()};
  return CompareWithGrammar(text, parts, ConvertToNumber(text, decimalSeparator));
}

}  // namespace kelvane
