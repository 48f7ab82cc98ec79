/*
 * Does decimal arithmetic on scaled 64-bit integers, so that what was read can be added, compared
 * and written without binary rounding. Text is parsed straight into units and places, operands are
 * brought to a common number of places, and trailing zeros go only when a number is written.
 * Doubles come in through exponents, RoundedNumber and ShortestNumber. The bounds on magnitude and
 * places keep the integers from overflowing.
 */
#include "import/ForeignNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kelvane {

namespace {

// Indexed by a number of places, 0 to 9; a larger MostPlaces would need more entries.
constexpr long long Scale[] = {1,         10,         100,         1000,         10000,
                               100000,    1000000,    10000000,    100000000,    1000000000};
// With nine places, units stay below 10^18, and the sum of two such numbers still fits a long
// long.
constexpr long long Limit = 1000000000;  // magnitudes are below 10^9

// `places` must not be below the number's own, or the index turns negative. 40.5 (405, 1) at three
// places becomes 405 * 100 = 40500.
ForeignNumber WithPlaces(ForeignNumber number, int places) {
  number.units *= Scale[places - number.places];
  number.places = places;
  return number;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

double ForeignNumber::Value() const { return static_cast<double>(units) / static_cast<double>(Scale[places]); }

std::optional<ForeignNumber> ReadForeignNumber(std::string_view text, bool decimalComma) {
  text = Trimmed(text);
  std::size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  long long whole = 0, fraction = 0;
  int wholeDigits = 0, places = 0, roundingDigit = -1;
  for (; at < text.size() && IsDigit(text[at]); ++at, ++wholeDigits) {
    whole = whole * 10 + (text[at] - '0');
    // Checked at each digit, so a long run of digits cannot overflow `whole`; leading zeros do no
    // harm.
    if (whole >= Limit) return std::nullopt;
  }
  if (at < text.size() && (text[at] == '.' || (decimalComma && text[at] == ','))) {
    for (++at; at < text.size() && IsDigit(text[at]); ++at) {
      if (places < MostPlaces) {
        fraction = fraction * 10 + (text[at] - '0');
        ++places;
      } else if (roundingDigit < 0) {
        // The first digit past the last kept place is enough to round by; later ones are passed
        // over.
        roundingDigit = text[at] - '0';
      }
    }
  }
  // Digits on one side of the mark suffice: ".5" and "5." are numbers, "." and "-" are not.
  if (wholeDigits == 0 && places == 0 && roundingDigit < 0) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    // An exponent: the double the text names, as its shortest decimal.
    std::string plain(text);
    // from_chars knows only the full stop and takes no leading plus, hence this replacement and
    // the shifted start.
    if (decimalComma) std::replace(plain.begin(), plain.end(), ',', '.');
    const char* start = plain.data() + (plain.front() == '+' ? 1 : 0);
    double value = 0;
    const auto [end, error] = std::from_chars(start, plain.data() + plain.size(), value);
    // The whole text must be used up: in "1e" the parse ends after the 1, so it is refused.
    if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    return ShortestNumber(value);
  }
  if (at != text.size()) return std::nullopt;
  ForeignNumber number{whole * Scale[places] + fraction, places};
  // Rounding in units carries by itself: 0.9999999999 gives 999999999 units, then 1000000000 at
  // nine places, which is 1.
  if (roundingDigit >= 5) ++number.units;
  // Rounding up can reach the limit that `whole` had passed, as 999999999.9999999999 does.
  if (number.units >= Limit * Scale[places]) return std::nullopt;
  // The sign comes last, so that negative numbers round away from zero too.
  if (negative) number.units = -number.units;
  return number;
}

ForeignNumber RoundedNumber(double value, int places) {
  return {std::llround(value * static_cast<double>(Scale[places])), places};
}

std::optional<ForeignNumber> ShortestNumber(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= static_cast<double>(Limit)) return std::nullopt;
  char text[64];
  // Fixed notation has no exponent, so ReadForeignNumber cannot come back here through its
  // exponent branch.
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (error != std::errc()) return std::nullopt;
  return ReadForeignNumber(std::string_view(text, static_cast<std::size_t>(end - text)));
}

ForeignNumber WholeNumber(long long value) { return {value, 0}; }

// Exact for numbers within the limit: 40.9 + 90 is 409 + 900 = 1309 at one place, or 130.9.
ForeignNumber Sum(ForeignNumber a, ForeignNumber b) {
  const int places = std::max(a.places, b.places);
  return {WithPlaces(a, places).units + WithPlaces(b, places).units, places};
}

ForeignNumber Difference(ForeignNumber a, ForeignNumber b) { return Sum(a, {-b.units, b.places}); }

int Compare(ForeignNumber a, ForeignNumber b) {
  const long long difference = Difference(a, b).units;
  return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

void AppendNumber(std::string& out, ForeignNumber number, char separator) {
  while (number.places > 0 && number.units % 10 == 0) {
    number.units /= 10;
    --number.places;
  }
  // Negated as unsigned, since the lowest long long has no positive counterpart.
  const unsigned long long magnitude = number.units < 0 ? 0ULL - static_cast<unsigned long long>(number.units)
                                                        : static_cast<unsigned long long>(number.units);
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  const auto count = static_cast<std::size_t>(end - digits), places = static_cast<std::size_t>(number.places);
  if (number.units < 0) out += '-';
  if (places == 0) {
    out.append(digits, count);
    return;
  }
  // No digits are left for the whole part: 5 units at two places write "0", the mark, one filling
  // zero and "5", so 0.05.
  if (count <= places) {
    out += '0';
    out += separator;
    out.append(places - count, '0');
    out.append(digits, count);
    return;
  }
  out.append(digits, count - places);
  out += separator;
  out.append(digits + count - places, places);
}

std::string NumberText(ForeignNumber number, char separator) {
  std::string text;
  AppendNumber(text, number, separator);
  return text;
}

}  // namespace kelvane
