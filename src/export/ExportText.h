#pragma once
// The pieces of text that the exchange formats' writers share.

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "export/ExportedFault.h"

namespace kelvane {

// Appends a value already rounded to hundredths with two decimals and a full
// stop ("120.00", "-84.72"), whatever the locale; no thousands separators.
void AppendDecimal(std::string& out, double value);

// Appends a whole number ("17").
void AppendInteger(std::string& out, double value);

// The bytes as valid UTF-8: unchanged where they already are, otherwise each
// byte read as Latin-1, as the window shows them.
std::string Utf8Text(std::string_view bytes);

// The bytes as printable ASCII: each character beyond ASCII (read as Utf8Text
// reads it) becomes '?', each control character a blank.
std::string AsciiText(std::string_view bytes);

// Appends the values (rounded to hundredths) as AppendDecimal writes them,
// `separator` between them.
void AppendDecimals(std::string& out, std::initializer_list<double> values, char separator);

// The layout of the stress-inversion inputs: `title` on the first line, then
// for each complete fault `prefix` and the three values of `row`, blank-separated; LF ends.
using ThreeValues = std::array<double, 3>;
std::string BlankSeparatedFile(std::string title, std::span<const ExportedFault> faults, std::string_view prefix,
                               ThreeValues (*row)(const ExportedFault& fault));

// A one-line title naming the input, printable ASCII and shorter than 80
// characters: some readers hang on a longer first line.
std::string ShortTitle(std::string_view prefix, std::string_view baseName);

}  // namespace kelvane
