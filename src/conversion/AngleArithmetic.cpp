#include "conversion/AngleArithmetic.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstdint>

#include "conversion/Numeric.h"
#include "conversion/SineCosine.h"
#include "conversion/VectorKit.h"

namespace kelvane {

namespace {

constexpr long double TwoToThe63 = 9223372036854775808.0L;

// 10^n, exact, for the few decimals an angle text has (n from 0 to 18).
std::uint64_t PowerOfTen(int n) {
  std::uint64_t power = 1;
  while (n-- > 0) power *= 10;
  return power;
}

// Decimal digits of a non-negative integer up to 2^128.
std::string DigitsOf(unsigned __int128 n) {
  char buffer[48];
  int position = sizeof buffer;
  do {
    buffer[--position] = static_cast<char>('0' + static_cast<int>(n % 10));
    n /= 10;
  } while (n != 0);
  return std::string(buffer + position, sizeof buffer - position);
}

// Exponent form of a magnitude of seven or more integer digits: six
// significant digits, the seventh rounding half up, trailing zeros dropped.
std::string ExponentText(unsigned __int128 integerPart, char decimalSeparator) {
  std::string digits = DigitsOf(integerPart);
  int exponent = static_cast<int>(digits.size()) - 1;
  unsigned __int128 leading = 0;
  for (int i = 0; i < 6; ++i) leading = leading * 10 + static_cast<unsigned>(digits[i] - '0');
  if (digits[6] >= '5') ++leading;
  if (leading == 1000000) {
    leading = 100000;
    ++exponent;
  }
  std::string significant = DigitsOf(leading);
  while (significant.size() > 1 && significant.back() == '0') significant.pop_back();
  std::string text(1, significant[0]);
  if (significant.size() > 1) {
    text += decimalSeparator;
    text.append(significant, 1);
  }
  return text + 'E' + std::to_string(exponent);
}

}  // namespace

float WrapAngle(float value, float modulus) {
  const float s = static_cast<float>(static_cast<long double>(value) + 2.0L * modulus);
  return static_cast<float>(std::fmod(static_cast<long double>(s), static_cast<long double>(modulus)));
}

float RoundToDigits(float x, int digits) {
  const auto scale = static_cast<long double>(PowerOfTen(digits));
  const long double product = x * scale;  // exact for 0 and 1 digits
  if (!(std::fabs(product) < TwoToThe63)) return x;
  const long long n = std::llrint(product);  // round to nearest, halves to even
  return static_cast<float>(static_cast<long double>(n) / scale);
}

std::string AngleText(float x, int digits, char decimalSeparator) {
  const float y = RoundToDigits(x, digits);
  const long double magnitude = std::fabs(static_cast<long double>(y));
  const std::string sign = y < 0 ? "-" : "";
  if (magnitude >= 1000000.0L) {
    // Below 2^128, so the integer part is exact in 128 bits.
    return sign + ExponentText(static_cast<unsigned __int128>(std::floor(magnitude)), decimalSeparator);
  }
  // Truncated to digits + 1 decimals; exact, since the float's 24 bits times
  // at most 100 fit the 64-bit significand.
  const auto scaled = PowerOfTen(digits + 1);
  const auto truncated = static_cast<std::uint64_t>(std::floor(magnitude * scaled));
  int integerDigits = 0;
  for (std::uint64_t integerPart = truncated / scaled; integerPart != 0; integerPart /= 10) ++integerDigits;
  // Decimals kept: those asked for, fewer when six significant digits end sooner.
  const int kept = std::min(digits, 6 - integerDigits);
  const auto dropped = PowerOfTen(digits - kept);
  const std::uint64_t cut = truncated / dropped;
  const std::uint64_t rounded = cut / 10 + (cut % 10 >= 5 ? 1 : 0);
  const auto unit = PowerOfTen(kept);
  if (rounded >= 1000000 * unit) return sign + ExponentText(rounded / unit, decimalSeparator);
  // Written into a buffer and made a string once: the display pass writes
  // four angles for each of up to 32,766 records.
  char text[48];
  char* end = std::copy(sign.begin(), sign.end(), text);
  end = std::to_chars(end, std::end(text), rounded / unit).ptr;
  if (digits > 0) {
    *end++ = decimalSeparator;
    char fraction[24];
    char* const fractionEnd = std::to_chars(fraction, std::end(fraction), unit + rounded % unit).ptr;
    end = std::copy(fraction + 1, fractionEnd, end);  // the leading 1 kept the fraction's zeros
    end = std::fill_n(end, digits - kept, '0');
  }
  return std::string(text, end);
}

float AngleBetweenAzimuths(float a, float b) {
  auto horizontal = [](float azimuth) {
    const SineCosine<long double> angle = SinCos(Rad(90.0L - azimuth));
    return TVector{static_cast<float>(angle.cosine), static_cast<float>(angle.sine), 0.0f};
  };
  return static_cast<float>(Deg(ArcCos(Dot(horizontal(a), horizontal(b)))));
}

}  // namespace kelvane
