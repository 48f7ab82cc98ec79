#pragma once
// The options that the conversion and display stages read. The desktop
// program keeps their state in its menu marks and check box and passes a
// fresh copy of them with every call; the core keeps no copy.

namespace kelvane {

enum class Precision { Integer, Float };
enum class OrientationConvention { DipDirection, RightHandRule, LeftHandRule };

struct Options {
  Precision precision = Precision::Float;
  OrientationConvention convention = OrientationConvention::DipDirection;
  bool projectStriae = true;
  char decimalSeparator = '.';  // the user's regional one, for angle texts and trend/plunge numbers
  float misfitLimit = 10;       // degrees: a larger misfit is a problem worth a warning
};

// Whether a character can serve as the decimal separator: a printable ASCII
// mark that means nothing else in a token or a saved line (not a digit,
// letter, blank, sign, '/' or '#'), so angle texts and both output formats
// stay readable. Where the user's setting is another character, '.' serves.
inline bool IsUsableDecimalSeparator(char c) {
  const bool printableMark = c > ' ' && c < 127 && !(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') &&
                             !(c >= 'a' && c <= 'z');
  return printableMark && c != '+' && c != '-' && c != '/' && c != '#';
}

// Decimals of an angle text: 0 for Integer, 1 for Float.
inline int Decimals(Precision precision) { return precision == Precision::Integer ? 0 : 1; }

}  // namespace kelvane
