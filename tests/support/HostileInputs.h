#pragma once
// What hostile field books are made of, for the load's own tests and for the
// front ends that route a load: rows of the text table, repeated lines, and
// numbers no field book holds in every notation that reads a number.

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace kelvane::testing {

// One line of the saved text table: the cells joined by TAB, then CR LF.
std::string TableRow(const std::vector<std::string>& cells);

// `text` `times` times over.
std::string Repeat(const std::string& text, int times);

// What a record with the number makes: cells 3 to 6 and the remark.
struct NumberOutcome {
  std::array<std::string, 4> angles;
  std::string remark;
};

// A notation that reads a number: its line with '#' where the number goes,
// what a number it cannot read gives, and the few numbers it reads.
struct NumberNotation {
  std::string line;
  NumberOutcome unread;
  std::vector<std::pair<std::string, NumberOutcome>> read;
};

// 1E4000, NaN, 0x10 and the like.
const std::vector<std::string>& OutlandishNumbers();

// Every notation that reads a number, with the outcomes.
const std::vector<NumberNotation>& NumberNotations();

// A field book of one line per outlandish number in `notation`, and the text
// table its load gives.
struct NotationBook {
  std::string text;
  std::string table;
};
NotationBook BookOf(const NumberNotation& notation);

}  // namespace kelvane::testing
