/*
 * Builds the field book's text line by line, next to a ForeignOrigin whose entries hold each
 * line's start, length and problems. Keep, Record and Refuse first let MoveTo fill skipped file
 * lines with blank ones, then end their own lines through Add, so that entry n - 1 describes line
 * n. These three have to be called in ascending line order, since MoveTo cannot go back. Finish
 * hands over the text and the origin.
 */
#include "import/FieldBookWriter.h"

#include <algorithm>

namespace kelvane {

namespace {

ForeignNumber Whole(long long value) { return WholeNumber(value); }

// Appends the text on one line: each line break (CR LF, CR or LF) a blank.
void AppendOnOneLine(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool crlf = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
    out += text[at] == '\r' || text[at] == '\n' ? ' ' : text[at];
    // Steps over the LF of a CR LF, so that the pair gives one blank, not two.
    at += crlf;
  }
}

}  // namespace

void AppendQuadrantPlane(std::string& out, ForeignNumber dipDirection, ForeignNumber dip) {
  // 360 is north, which only a vertical plane struck N90E keeps as 360.
  if (Compare(dipDirection, Whole(360)) == 0 && Compare(dip, Whole(90)) == 0) {
    out += "N90EV";
    return;
  }
  // Each quarter of dip directions has its strike letter and dip side.
  const char* side;
  ForeignNumber strike;
  // A border value falls to the upper quarter: 90 gives N0E..SE, 180 N90W..SW and 270 N0E..NW. At
  // the ends, 0 gives N90W..NE and 360 N90E..NW, so the two stay distinct.
  if (Compare(dipDirection, Whole(90)) < 0) {
    strike = Difference(Whole(90), dipDirection);
    side = "WNE";
  } else if (Compare(dipDirection, Whole(180)) < 0) {
    strike = Difference(dipDirection, Whole(90));
    side = "ESE";
  } else if (Compare(dipDirection, Whole(270)) < 0) {
    strike = Difference(Whole(270), dipDirection);
    side = "WSW";
  } else {
    strike = Difference(dipDirection, Whole(270));
    side = "ENW";
  }
  // The first letter of `side` closes the strike and the other two name the dip side: 130.9 and
  // 58.9 give strike 40.9 with "ESE", thus N40.9E58.9SE.
  out += 'N';
  AppendNumber(out, strike);
  out += side[0];
  AppendNumber(out, dip);
  out.append(side + 1, 2);
}

void AppendQuadrantAzimuth(std::string& out, ForeignNumber trend) {
  // Here a border value falls to the lower quarter: 90 is AN90E, 180 AS0E and 270 AS90W, while 360
  // is AN0W and 0 is AN0E.
  if (Compare(trend, Whole(90)) <= 0) {
    out += "AN";
    AppendNumber(out, trend);
    out += 'E';
  } else if (Compare(trend, Whole(180)) <= 0) {
    out += "AS";
    AppendNumber(out, Difference(Whole(180), trend));
    out += 'E';
  } else if (Compare(trend, Whole(270)) <= 0) {
    out += "AS";
    AppendNumber(out, Difference(trend, Whole(180)));
    out += 'W';
  } else {
    out += "AN";
    AppendNumber(out, Difference(Whole(360), trend));
    out += 'W';
  }
}

FieldBookWriter::FieldBookWriter(char decimalSeparator)
    : separator_(decimalSeparator), origin_(std::make_shared<ForeignOrigin>()) {
  Text().reserve(1 << 16);
}

void FieldBookWriter::MoveTo(int line) {
  while (static_cast<int>(origin_->lines.size()) < line - 1) Add(Text().size(), {});
}

void FieldBookWriter::Add(std::size_t start, ForeignLine line) {
  line.start = start;
  // Measured before the LF goes on, so the length leaves the line end out.
  line.length = Text().size() - start;
  Text() += '\n';
  origin_->lines.push_back(std::move(line));
}

void FieldBookWriter::Keep(int line, std::string_view text) {
  MoveTo(line);
  // One remark line for each line of the text, its ends cut as the field book's lines are.
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find_first_of("\r\n", start);
    const std::string_view part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    const std::size_t begin = Text().size();
    if (!part.empty()) {
      Text() += "# ";
      Text() += part;
    }
    // Text that is empty or ends in a line break has an empty last part, which still adds a blank
    // line.
    Add(begin, {});
    if (end == std::string_view::npos) break;
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
}

void FieldBookWriter::Record(int line, const ImportedFault& fault, std::string_view remark, ForeignLine places) {
  MoveTo(line);
  ++book_.rows;
  ++book_.records;
  std::string& out = Text();
  const std::size_t begin = out.size();
  // A horizontal plane whose dip direction is its striae's trend, as Kelvane
  // writes one, is the field book's H; any other keeps its dip direction.
  const bool horizontal = fault.dip.units == 0 && fault.plunge.units == 0 &&
                          Compare(fault.dipDirection, fault.trend) == 0 && (fault.sense == 'N' || fault.sense == 'R');
  if (horizontal) {
    out += "H ";
    AppendQuadrantAzimuth(out, fault.trend);
  } else {
    AppendQuadrantPlane(out, fault.dipDirection, fault.dip);
    out += ' ';
    AppendNumber(out, fault.trend, separator_);
    out += '/';
    AppendNumber(out, fault.plunge, separator_);
  }
  out += ' ';
  out += fault.sense;
  out += " # line ";
  out += std::to_string(line);
  if (!remark.empty()) {
    out += ": ";
    AppendOnOneLine(out, remark);
  }
  Add(begin, std::move(places));
}

void FieldBookWriter::Refuse(int line, std::string_view text, RowProblem problem) {
  MoveTo(line);
  ++book_.rows;
  ++book_.problems;
  Keep(line, text);
  // Keep may have added several lines; the problem goes to the first, which stands for the file's
  // line.
  ForeignLine& first = origin_->lines[static_cast<std::size_t>(line - 1)];
  const int firstLength = static_cast<int>(first.length);
  // A place without a column means the whole row: column 1 with length 0 in the file, and the full
  // first remark line in the text.
  Problem kept{line, std::max(problem.place.column, 1), problem.place.column > 0 ? problem.place.length : 0,
               problem.severity, problem.code, std::move(problem.message), 0};
  // In the remark line the row's text follows "# ".
  kept.textColumn = problem.textPlace.column > 0 ? problem.textPlace.column + 2 : 1;
  kept.textLength = problem.textPlace.column > 0 ? problem.textPlace.length : firstLength;
  first.problems.push_back(std::move(kept));
}

void FieldBookWriter::Mark(int line, RowProblem problem) {
  MoveTo(line);
  // A line not written yet is added blank to carry the problem; one already there is marked over
  // its full length. The row count stays as it is.
  if (static_cast<int>(origin_->lines.size()) < line) Add(Text().size(), {});
  ++book_.problems;
  ForeignLine& marked = origin_->lines[static_cast<std::size_t>(line - 1)];
  Problem kept{line, std::max(problem.place.column, 1), problem.place.length, problem.severity, problem.code,
               std::move(problem.message), 0};
  kept.textColumn = 1;
  kept.textLength = static_cast<int>(marked.length);
  marked.problems.push_back(std::move(kept));
}

ImportedBook FieldBookWriter::Finish() {
  // Copied, since the book and the origin each keep the text. The move then leaves origin_ null,
  // so no line can be added after Finish.
  book_.text = origin_->text;
  book_.origin = std::move(origin_);
  return std::move(book_);
}

}  // namespace kelvane
