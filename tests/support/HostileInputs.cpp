/*
 * Builds field books around odd number texts, together with the table each book's load is expected
 * to give. One table holds the number texts, another the line patterns with their expected cells,
 * and BookOf crosses one pattern with every number. The number's text is the key between the two
 * tables, so a spelling changed in one must be changed in the other, or the pattern's `unread`
 * outcome applies instead.
 */
#include "HostileInputs.h"

namespace kelvane::testing {

// A TAB goes before every cell but the first, so an empty cell keeps its column: "a", "", "b"
// become a, two TABs, b. No cells give a bare CR LF.
std::string TableRow(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i == 0 ? "" : "\t") + cells[i];
  return line + "\r\n";
}

// `times` must not be negative, since the cast would turn it into a huge size to reserve; 0 gives
// an empty text.
std::string Repeat(const std::string& text, int times) {
  std::string all;
  all.reserve(text.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// BookOf writes its lines in this order.
const std::vector<std::string>& OutlandishNumbers() {
  static const std::vector<std::string> numbers = {"1E4000", "1E39", "-1E39", "1E-45", "1E",  ".",   "+.",       "-",
                                                   "1.2.3",  "0x10", "NaN",   "nan",   "INF", "inf", "Infinity", "-INF"};
  return numbers;
}

const std::vector<NumberNotation>& NumberNotations() {
  // Outcomes that several notations share. A "?" marks an angle that was not read: striaeUnread
  // keeps the plane's 90.0 and 60.0 and loses only the last two cells.
  const NumberOutcome planeUnread{{"?", "?", "?", "?"}, ""};
  const NumberOutcome striaeUnread{{"90.0", "60.0", "?", "?"}, ""};
  const NumberOutcome downDip{{"90.0", "60.0", "0.0", "0.0"}, ""};
  const NumberOutcome quadrantRead{{"90.0", "60.0", "30.0", "40.9"}, ""};
  const NumberOutcome trendZero{{"90.0", "60.0", "20.0", "30.6"}, "Misfit=18.7 "};
  const NumberOutcome plungeZero{{"90.0", "60.0", "8.2", "13.9"}, "Misfit=25.7 "};
  const NumberOutcome rakeOneEast{{"90.0", "60.0", "0.5", "0.9"}, ""};
  const NumberOutcome horizontalZero{{"0.0", "0.0", "0.0", "0.0"}, ""};
  const NumberOutcome verticalOneEast{{"271.0", "90.0", "30.0", "90.0"}, ""};
  const NumberOutcome verticalNorth{{"270.0", "90.0", "30.0", "90.0"}, ""};
  // Each entry lists only its exceptions. "NS60E 30/# N" leaves the striae unread for 1E39, which
  // is not listed, while 1E-45 is listed and gives plungeZero, just as "." does.
  static const std::vector<NumberNotation> notations = {
      // Dip of the NS and EW forms: one to three characters.
      {"NS#E AN30E N", planeUnread, {{".", {{"90.0", "0.0", "30.0", "0.0"}, ""}}, {"+.", {{"90.0", "0.0", "30.0", "0.0"}, ""}}}},
      {"EW#N 30/40 N", planeUnread,
       {{".", {{"0.0", "0.0", "30.0", "0.0"}, "Misfit=40.0 "}}, {"+.", {{"0.0", "0.0", "30.0", "0.0"}, "Misfit=40.0 "}}}},
      // Strike of the quadrant form: one or two characters before the strike letter.
      {"N#E60SE 30/40 N", planeUnread,
       {{".", {{"90.0", "60.0", "29.4", "40.4"}, "Misfit=0.6 "}}, {"+.", {{"90.0", "60.0", "29.4", "40.4"}, "Misfit=0.6 "}}}},
      {"N#E60S AN30E N", planeUnread, {{".", quadrantRead}, {"+.", quadrantRead}}},
      {"N30E#SE 30/40 N", planeUnread,
       {{".", {{"120.0", "0.0", "30.0", "0.0"}, "Misfit=40.0 "}}, {"+.", {{"120.0", "0.0", "30.0", "0.0"}, "Misfit=40.0 "}}}},
      // The strike takes one or two characters: N1E4000EV is N1E, vertical.
      {"N#EV AN30E N", planeUnread,
       {{"1E4000", verticalOneEast},
        {"1E39", verticalOneEast},
        {"-1E39", {{"269.0", "90.0", "30.0", "90.0"}, ""}},
        {"1E-45", verticalOneEast},
        {"1E", verticalOneEast},
        {".", verticalNorth},
        {"+.", verticalNorth}}},
      // Trend and plunge: an unreadable number leaves the striae unread, nothing else.
      {"NS60E #/40 N", striaeUnread,
       {{"1E-45", trendZero}, {"1E", {{"90.0", "60.0", "20.2", "30.9"}, "Misfit=18.0 "}}, {".", trendZero}, {"+.", trendZero}}},
      {"NS60E 30/# N", striaeUnread,
       {{"1E-45", plungeZero}, {"1E", {{"90.0", "60.0", "8.7", "14.7"}, "Misfit=25.1 "}}, {".", plungeZero}, {"+.", plungeZero}}},
      // The rake takes one or two characters: R1E4000N is R1E.
      {"NS60E R#N N", striaeUnread,
       {{"1E4000", rakeOneEast}, {"1E39", rakeOneEast}, {"1E-45", rakeOneEast}, {"1E", rakeOneEast}, {".", downDip}, {"+.", downDip}}},
      {"NS60E P#N N", striaeUnread, {{"1E-45", downDip}, {".", downDip}, {"+.", downDip}}},
      {"NS60E AN#E N", striaeUnread, {{"1E-45", downDip}, {".", downDip}, {"+.", downDip}}},
      // A horizontal plane whose azimuth cannot be read says so in the remark.
      {"H AN#E N", {{"0.0", "0.0", "?", "?"}, "! Error in striae "},
       {{"1E-45", horizontalZero}, {".", horizontalZero}, {"+.", horizontalZero}}},
  };
  return notations;
}

// The notation's line needs a '#', or replace throws, and two blanks that part plane, striae and
// sense.
NotationBook BookOf(const NumberNotation& notation) {
  NotationBook book;
  for (const std::string& number : OutlandishNumbers()) {
    std::string line = notation.line;
    line.replace(line.find('#'), 1, number);
    // The outcome for an unreadable number stands unless `read` lists this exact text.
    NumberOutcome outcome = notation.unread;
    for (const auto& [readable, itsOutcome] : notation.read)
      if (readable == number) outcome = itsOutcome;
    // The number texts hold no blanks, so putting one in cannot shift the cuts. "NS60E 30/# N"
    // with 1E39 is cut into NS60E, 30/1E39 and N.
    const std::size_t blank1 = line.find(' '), blank2 = line.find(' ', blank1 + 1);
    // The book's lines end in LF alone, whereas TableRow ends the table's with CR LF.
    book.text += line + "\n";
    book.table += TableRow({line.substr(0, blank1), line.substr(blank1 + 1, blank2 - blank1 - 1), outcome.angles[0],
                            outcome.angles[1], outcome.angles[2], outcome.angles[3], line.substr(blank2 + 1),
                            outcome.remark});
  }
  return book;
}

}  // namespace kelvane::testing
