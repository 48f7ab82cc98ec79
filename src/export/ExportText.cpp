#include "export/ExportText.h"

#include <charconv>
#include <cmath>

#include "records/Utf8.h"

namespace kelvane {

// Each number is made in a small buffer and appended at once: an export
// writes some ten of them for each of up to 32,766 records.

void AppendInteger(std::string& out, double value) {
  char text[32];
  const char* const end = std::to_chars(text, text + sizeof text, static_cast<long long>(value)).ptr;
  out.append(text, static_cast<std::size_t>(end - text));
}

namespace {

// n rounded to the nearest whole number, halves away from zero, as
// std::llround does; without its call where the whole part and the fraction
// are exact in a double (below 2^52), as for every value an export writes.
long long RoundedHalfAway(double n) {
  if (!(std::fabs(n) < 0x1p52)) return std::llround(n);
  const auto whole = static_cast<long long>(n);            // toward zero
  const double fraction = n - static_cast<double>(whole);  // exact
  return whole + (fraction >= 0.5) - (fraction <= -0.5);
}

}  // namespace

void AppendDecimal(std::string& out, double value) {
  // The value is a whole number of hundredths up to a rounding error far below
  // one: written from that integer, exactly and without the cost of printf.
  const long long hundredths = RoundedHalfAway(value * 100.0);
  const unsigned long long magnitude =
      hundredths < 0 ? 0ULL - static_cast<unsigned long long>(hundredths) : static_cast<unsigned long long>(hundredths);
  char text[32];
  char* end = text;
  if (hundredths < 0) *end++ = '-';
  end = std::to_chars(end, text + sizeof text - 3, magnitude / 100).ptr;
  const auto cents = static_cast<unsigned>(magnitude % 100);
  end[0] = '.';
  end[1] = static_cast<char>('0' + cents / 10);
  end[2] = static_cast<char>('0' + cents % 10);
  out.append(text, static_cast<std::size_t>(end + 3 - text));
}

std::string Utf8Text(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char c : bytes) AppendLatin1AsUtf8(text, static_cast<unsigned char>(c));
  return text;
}

std::string AsciiText(std::string_view bytes) {
  const bool utf8 = IsValidUtf8(bytes);
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte >= 0x80) {
      text += '?';
      char32_t ignored;
      at += utf8 ? Utf8SequenceLength(bytes, at, ignored) : 1;
      continue;
    }
    text += byte < 0x20 || byte == 0x7F ? ' ' : static_cast<char>(byte);
    ++at;
  }
  return text;
}

void AppendDecimals(std::string& out, std::initializer_list<double> values, char separator) {
  bool first = true;
  for (const double value : values) {
    if (!first) out += separator;
    first = false;
    AppendDecimal(out, value);
  }
}

std::string BlankSeparatedFile(std::string title, std::span<const ExportedFault> faults, std::string_view prefix,
                               ThreeValues (*row)(const ExportedFault& fault)) {
  std::string out = std::move(title);
  out += '\n';
  for (const ExportedFault& fault : faults) {
    if (!fault.Complete()) continue;
    const ThreeValues values = row(fault);
    out += prefix;
    AppendDecimals(out, {values[0], values[1], values[2]}, ' ');
    out += '\n';
  }
  return out;
}

std::string ShortTitle(std::string_view prefix, std::string_view baseName) {
  constexpr std::size_t Longest = 79;
  std::string title = std::string(prefix) + AsciiText(baseName);
  if (title.size() > Longest) title.resize(Longest);
  return title;
}

}  // namespace kelvane
