#include "conversion/NumberReading.h"

#include <cmath>

namespace kelvane {

namespace {

// Digits of a decimal number as they were scanned, before scaling.
class DecimalAccumulator {
 public:
  // Mantissa digits are accumulated in extended precision (times ten plus the
  // digit). Past 10^30 the mantissa is far beyond the 64-bit significand, so
  // further digits only move the scale; this keeps 10,000-digit texts finite.
  void AddDigit(char digit, bool fraction) {
    if (mantissa_ < 1e30L) {
      mantissa_ = mantissa_ * 10 + (digit - '0');
      if (fraction) --scale_;
    } else if (!fraction) {
      ++scale_;
    }
  }
  // The exponent stops growing past 10^15: no text holds that many digits,
  // so such an exponent outweighs any scale the mantissa's digits can give
  // and the value is 0 or beyond range either way. (A cap below the number
  // of digits a text may hold would cancel their weight: 1 and 10,000,000
  // zeros times 10^-99,999,999 would read as 10.)
  void AddExponentDigit(char digit) {
    if (exponent_ < 1'000'000'000'000'000) exponent_ = exponent_ * 10 + (digit - '0');
  }
  void SetNegative() { negative_ = true; }
  void SetExponentNegative() { exponentNegative_ = true; }

  long double Value() const {
    long double value = 0.0L;
    if (mantissa_ != 0.0L) {
      const long long power = scale_ + (exponentNegative_ ? -exponent_ : exponent_);
      // Division by an exact power keeps exact decimals (7.5, 0.1) correctly rounded.
      value = power >= 0 ? mantissa_ * std::pow(10.0L, power) : mantissa_ / std::pow(10.0L, -power);
    }
    return negative_ ? -value : value;
  }

 private:
  long double mantissa_ = 0.0L;
  long long scale_ = 0;  // moves by one per digit, so bounded by the text's length
  long long exponent_ = 0;
  bool negative_ = false;
  bool exponentNegative_ = false;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  bool AtEnd() const { return position_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[position_]; }
  bool Take(char c) {
    if (AtEnd() || text_[position_] != c) return false;
    ++position_;
    return true;
  }
  void SkipSpaces() {
    while (Take(' ')) {
    }
  }
  // An optional sign; true when it was a minus.
  bool TakeSign() { return !Take('+') && Take('-'); }
  // A run of digits, possibly empty; returns how many.
  int TakeDigits(DecimalAccumulator& number, bool fraction) {
    int count = 0;
    for (; !AtEnd() && IsDigit(Peek()); ++position_, ++count) number.AddDigit(text_[position_], fraction);
    return count;
  }
  int TakeExponentDigits(DecimalAccumulator& number) {
    int count = 0;
    for (; !AtEnd() && IsDigit(Peek()); ++position_, ++count) number.AddExponentDigit(text_[position_]);
    return count;
  }
  // An optional exponent; false when it was started but is not allowed to end there.
  bool TakeExponent(DecimalAccumulator& number, bool digitsRequired) {
    if (!Take('E') && !Take('e')) return true;
    if (TakeSign()) number.SetExponentNegative();
    return TakeExponentDigits(number) > 0 || !digitsRequired;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

}  // namespace

std::optional<long double> ReadNumber(std::string_view text) {
  Scanner scan(text);
  DecimalAccumulator number;
  scan.SkipSpaces();
  if (scan.AtEnd()) return std::nullopt;
  if (scan.TakeSign()) number.SetNegative();
  const int integerDigits = scan.TakeDigits(number, false);
  const bool point = scan.Take('.');
  if (point) scan.TakeDigits(number, true);
  const bool exponentStart = scan.Peek() == 'E' || scan.Peek() == 'e';
  // A lone sign is not a number; anything else needs at least one of the parts.
  if (integerDigits == 0 && !point && !exponentStart) return std::nullopt;
  if (!scan.TakeExponent(number, true) || !scan.AtEnd()) return std::nullopt;
  const long double value = number.Value();
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long double> ConvertToNumber(std::string_view text, char decimalSeparator) {
  Scanner scan(text);
  DecimalAccumulator number;
  scan.SkipSpaces();
  if (scan.TakeSign()) number.SetNegative();
  const int integerDigits = scan.TakeDigits(number, false);
  const bool separator = scan.Take(decimalSeparator);
  if (separator) scan.TakeDigits(number, true);
  if (integerDigits == 0 && !separator) return std::nullopt;
  scan.TakeExponent(number, false);
  scan.SkipSpaces();
  if (!scan.AtEnd()) return std::nullopt;
  const long double value = number.Value();
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace kelvane
