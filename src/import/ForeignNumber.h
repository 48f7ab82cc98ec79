#pragma once
// A number as another program's file writes it, kept as the exact decimal
// it shows, so that the field book written from it reads back as the same
// number: sums and differences with whole degrees are exact.

#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

struct ForeignNumber {
  long long units = 0;  // the value times 10^places
  int places = 0;       // 0 to MostPlaces

  double Value() const;
};

// Decimal places kept: a longer decimal part is rounded to this many, half
// away from zero (a billionth of a degree, far below any measurement).
inline constexpr int MostPlaces = 9;

// A plain decimal number: an optional sign, digits with at most one decimal
// mark (a full stop, or a comma where `decimalComma`), at least one digit,
// optionally an exponent (1.3E2, read as the shortest decimal of its double);
// blanks around it are no part of it. Nothing for any other text and for
// magnitudes of 10^9 or more.
std::optional<ForeignNumber> ReadForeignNumber(std::string_view text, bool decimalComma = false);

// `value` rounded to `places` decimals, half away from zero.
ForeignNumber RoundedNumber(double value, int places);

// The shortest decimal that a double reads back as, as ReadForeignNumber
// would read its text (a workbook's cell holds a double).
std::optional<ForeignNumber> ShortestNumber(double value);

ForeignNumber WholeNumber(long long value);
ForeignNumber Sum(ForeignNumber a, ForeignNumber b);
ForeignNumber Difference(ForeignNumber a, ForeignNumber b);
// Negative, zero or positive as a is below, equal to or above b.
int Compare(ForeignNumber a, ForeignNumber b);

// The decimal text, without trailing zeros after the mark ("40.9", "30",
// "-5.25"), with `separator` as the decimal mark.
std::string NumberText(ForeignNumber number, char separator = '.');
void AppendNumber(std::string& out, ForeignNumber number, char separator = '.');

}  // namespace kelvane
